// The chat robot page (F): banner, robot box, greeting, one question and its typed answer.
#include <array>
#include <string>
#include <string_view>

#include "console/input.h"
#include "shell/pages.h"
#include "shell/screens.h"
#include "studio/studio.h"

namespace quorvale::shell {

namespace {

// The banner is 100 '#' characters with a 10 ms sleep after each, so about one second passes
// before the screen is cleared again.
constexpr int kBannerLength = 100;
constexpr int kBannerStepMs = 10;

constexpr std::string_view kPrintQuestion = "如何打印:a+b";
constexpr std::string_view kMessageBoxQuestion = "弹窗程序的写法";
constexpr std::string_view kComfortQuestion = "自杀";

// typeListing writes these eight lines to talk one at a time, in array order.
constexpr std::array<std::string_view, 8> kPrintListing = {
    "#include <iostream>", "using namespace std;",   "int main(){", "\tint a,b;",
    "\tcin >> a >> b;",    "\tcout << a+b << endl;", "\treturn 0;", "}",
};

// Two apostrophes stand for each double quotation mark of the program text.
constexpr std::array<std::string_view, 7> kMessageBoxListing = {
    "#include <iostream>",
    "#include <windows.h>",
    "using namespace std;",
    "int main(){",
    "\tMessageBox(NULL,''内容'',''标题'',MB_OK);",
    "\treturn 0;",
    "}",
};

// N comes from the array type, so the eight-line and seven-line listings share this one function.
template <std::size_t N>
void typeListing(Console& con, const std::array<std::string_view, N>& listing) {
    con.write("代码:\n");
    for (std::string_view line : listing) talk(con, line);
}

// Only a whole, byte-equal word matches a known question.
void answer(Console& con, const std::string& question) {
    // The first two questions are exactly the texts the page suggests. The third is never offered
    // on screen. Any other word gets the fallback line.
    if (question == kPrintQuestion) {
        typeListing(con, kPrintListing);
    } else if (question == kMessageBoxQuestion) {
        typeListing(con, kMessageBoxListing);
    } else if (question == kComfortQuestion) {
        talk(con, "世界虽不完美,但依旧很美好! 别怕,有我们在!");
    } else {
        talk(con, "抱歉,我还需要学习!");
    }
}

}  // namespace

PageEnd chatPage(Shell& sh) {
    pageTitle(sh, "Halvex网");
    sh.con.command("cls");
    for (int i = 0; i < kBannerLength; ++i) {
        sh.con.write("#");
        sh.con.sleep(kBannerStepMs);
    }
    sh.con.command("cls");
    sh.con.write("Halvex网\n" + sh.settings.chatPageAddress +
                 "\n"
                 "+------+\n"
                 "| 你好 |\n"
                 "|      |\n"
                 "|机器人|\n"
                 "+------+\n");
    // The greeting is typed through talk, while the suggestions below are written in one go.
    const std::string robot1 = "你好,我是机器人Quorvale1号,很高兴见到你!";
    talk(sh.con, robot1);
    sh.con.write("你可以问我如何打印:a+b\n你可以问我弹窗程序的写法\n");
    // robot2 holds the user's question, not a robot line. It is the single word that readWord
    // returns.
    const std::string robot2 = readWord(sh.con.in());
    answer(sh.con, robot2);
    sh.con.command("pause");
    sh.con.command("cls");
    // addMessage stores the farewell at the current unread count and then advances it. Because
    // title comes after it, the redrawn header already counts this message.
    addMessage(sh, "欢迎再来Halvex网!", "Talvyr");
    title(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
