// The chat robot page (F): its screen, the four answers, whole-word matching and the inbox message.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "text_match.h"

namespace quorvale::testing {
namespace {

// Everything the page shows before it reads the question.
std::string beforeTheQuestion() {
    std::string banner;
    for (int i = 0; i < 100; ++i) banner += "#[sleep 10]";
    return "[title Quorvale - Halvex网][cls]" + banner +
           "[cls]Halvex网\nchat.test.example\n+------+\n| 你好 |\n|      |\n|机器人|\n+------+\n" +
           typed("你好,我是机器人Quorvale1号,很高兴见到你!") + "你可以问我如何打印:a+b\n你可以问我弹窗程序的写法\n";
}

std::string typedLines(const std::vector<std::string>& lines) {
    std::string out = "代码:\n";
    for (const std::string& line : lines) out += typed(line);
    return out;
}

const std::string kPrintListing = typedLines({
    "#include <iostream>",
    "using namespace std;",
    "int main(){",
    "\tint a,b;",
    "\tcin >> a >> b;",
    "\tcout << a+b << endl;",
    "\treturn 0;",
    "}",
});

// Four pairs of apostrophes (0x27 0x27), no double quotation mark.
const std::string kMessageBoxListing = typedLines({
    "#include <iostream>",
    "#include <windows.h>",
    "using namespace std;",
    "int main(){",
    "\tMessageBox(NULL,\x27\x27内容\x27\x27,\x27\x27标题\x27\x27,MB_OK);",
    "\treturn 0;",
    "}",
});

const std::string kComfort = typed("世界虽不完美,但依旧很美好! 别怕,有我们在!");
const std::string kDefault = typed("抱歉,我还需要学习!");

struct AnswerCase {
    std::string question;
    std::string answer;
    int typedBytes;
};

TEST(ChatPage, AnswersOnlyWholeByteEqualQuestions) {
    const AnswerCase cases[] = {
        {"如何打印:a+b", kPrintListing, 106},
        {"弹窗程序的写法", kMessageBoxListing, 123},
        {"自杀", kComfort, 41},
        {"你好", kDefault, 18},
        {"如何打印:A+B", kDefault, 18},            // upper-case letters
        {"如何打印：a+b", kDefault, 18},           // full-width colon
        {"你可以问我如何打印:a+b", kDefault, 18},  // the whole hint line
        {"弹窗程序的写法!", kDefault, 18},         // a character added
        {"自杀自杀", kDefault, 18},
    };
    for (const AnswerCase& c : cases) {
        ShellRun run(newUser("Tom", 'A', 'A', "F\n\n" + c.question + "\nB\n"));
        // Every visit adds one message, whatever the answer.
        const std::string visit = std::string(kPrompt) + beforeTheQuestion() + c.answer + "[pause][cls]" + header(2) +
                                  kPrompt + "[title Quorvale - 关闭]";
        const std::string t = run.transcript();
        EXPECT_TRUE(hasText(t, visit)) << c.question;
        const std::size_t at = t.find(visit);
        if (at == std::string::npos) continue;
        const std::size_t answerAt = at + std::string(kPrompt).size() + beforeTheQuestion().size();
        const std::string shown = t.substr(answerAt, c.answer.size());
        int steps = 0;
        for (std::size_t s = shown.find("[sleep 100]"); s != std::string::npos; s = shown.find("[sleep 100]", s + 1))
            ++steps;
        EXPECT_EQ(steps, c.typedBytes) << c.question;
    }
}

TEST(ChatPage, QuestionTypedAheadOnTheCommandLine) {
    struct {
        const char* line;
        std::string answer;
        int refusals;  // letters left on the line that name no page
    } cases[] = {
        {"F如何打印:a+b", kPrintListing, 0},
        {"F 自杀", kComfort, 0},
        {"F 如何打印: a+b", kDefault, 3},  // cut at the blank: "a+b" feeds the prompt
    };
    for (const auto& c : cases) {
        ShellRun run(newUser("Tom", 'A', 'A', std::string(c.line) + "\n"));
        EXPECT_TRUE(hasText(run.transcript(), beforeTheQuestion() + c.answer + "[pause]")) << c.line;
        EXPECT_EQ(run.count("[box 警告|没有这个选项!]"), c.refusals) << c.line;
        EXPECT_EQ(run.count("[title Quorvale - Halvex网]"), 1) << c.line;
    }
}

TEST(ChatPage, EveryVisitAddsOneMessage) {
    ShellRun run(newUser("Tom", 'A', 'A', "F 自杀\nF x\nF 如何打印:a+b\n"));
    EXPECT_EQ(run.count("[pause][cls]" + header(2) + kPrompt), 1);
    EXPECT_EQ(run.count("[pause][cls]" + header(3) + kPrompt), 1);
    EXPECT_EQ(run.count("[pause][cls]" + header(4) + kPrompt), 1);
}

}  // namespace
}  // namespace quorvale::testing
