// The Shell's opening and new-user intro.
#include "shell/opening.h"

#include "console/input.h"
#include "shell/screens.h"
#include "studio/studio.h"

namespace quorvale::shell {

namespace {

constexpr std::string_view kStudioLine = "Talvyr工作室 x vossmere研发室\n";
constexpr int kVersionShownMs = 3000;  // the logo and version number, before the first choice
constexpr int kExploreShownMs = 1000;  // "开始探索世界吧!", before the new user's first screen

void returningUser(Shell& sh) {
    sh.con.write("输入数据压缩码\n");
    readCode(sh, sh.con.in());
    sh.profileWhole = true;
    jiazai(sh);
    sh.yhl = true;
}

void pauseAndClear(Shell& sh) {
    sh.con.command("pause");
    sh.con.command("cls");
}

// One first-run choice screen: its lines, then one letter; anything but A or B is refused with a
// box, and the start-up default stays.
char firstRunChoice(Shell& sh, std::string_view lines, std::string_view refusalCaption) {
    sh.con.write(std::string(kStudioLine) + std::string(lines));
    const char choice = readChar(sh.con.in());
    if (choice != 'A' && choice != 'B') sh.con.box("没有这个选项!", refusalCaption, box::kOk);
    return choice;
}

void firstRunChoices(Shell& sh) {
    sh.con.write(std::string(kStudioLine) + "让我们来完成设置!\n");
    pauseAndClear(sh);

    // The display style chosen: A 1.0, B 2.0.
    const char seec = firstRunChoice(sh, "选择显示:\nA.Pendrel1.0\nB.Pendrel2.0\n", "显示设置");
    if (seec == 'A') sh.sz.Pendrel = 1.0f;
    if (seec == 'B') sh.sz.Pendrel = 2.0f;
    pauseAndClear(sh);

    // The UI generation chosen: A the first, B the second.
    const char uic = firstRunChoice(sh, "选择UI:\nA.第1代Orbel(Talvyr出品)\nB.第2代Orbel(Talvyr出品)\n", "UI设置");
    if (uic == 'A') sh.sz.Orbel = 1;
    if (uic == 'B') sh.sz.Orbel = 2;
    pauseAndClear(sh);

    addMessage(sh, "欢迎使用Quorvale!", "Talvyr");
}

}  // namespace

void start(Shell& sh) {
    studioCredit(sh.con);
    studioLogo(sh.con);
    sh.con.write("       " + sh.banben + "       \n");
    sh.con.sleep(kVersionShownMs);
    sh.con.command("cls");
    sh.con.write(std::string(kStudioLine) + "A.我是新用户\nB.我是老用户\n");
    const char SETINGH = readChar(sh.con.in());  // A a new user, B a returning user with a code
    sh.con.command("cls");
    if (SETINGH == 'B') {
        returningUser(sh);
    } else {
        firstRunChoices(sh);
    }
}

void newUserIntro(Shell& sh) {
    title(sh);
    sh.con.box("built 226.4更新:\n1.优化关于模块", "公告", box::kOk);
    sh.con.write("给自己起个名字吧\n");
    sh.stu.name = readWord(sh.con.in());
    sh.profileWhole = true;
    sh.con.command("cls");
    sh.con.write("开始探索世界吧!\n");
    sh.con.sleep(kExploreShownMs);
    UI(sh, 1);
    sh.con.command("cls");
    pinata(sh, 2, 200, 10, 0);
}

}  // namespace quorvale::shell
