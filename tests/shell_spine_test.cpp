// The Shell from its opening to the command loop: new and returning users, the data compression
// code, the menu header, the help and close pages, wrong letters and the end of input.
#include <gtest/gtest.h>

#include "shell/profile.h"
#include "shell/screens.h"
#include "shell_fixture.h"
#include "studio/studio.h"
#include "text_match.h"

namespace quorvale::testing {
namespace {

// Every run starts this way: the window title, then the credit typed out one byte at a time, the
// logo, the build line, a 3000 ms wait and the new-or-returning menu.
std::string opening() {
    return "[title Quorvale2025]" + typed("Talvyr工作室 x vossmere研发室 出品") + kStudioLogo +
           "       built 226.4       \n[sleep 3000][cls]"
           "Talvyr工作室 x vossmere研发室\nA.我是新用户\nB.我是老用户\n[cls]";
}

TEST(ShellStartUp, NewUserRoadToTheFirstPromptIsExact) {
    ShellRun run(newUser("Tom"));
    // Each pass sleeps 3 × 200 + 100 = 700 ms, so the five passes wait 3500 ms in all.
    std::string waiting = "[cls]";
    for (int pass = 0; pass < 5; ++pass) {
        waiting += "正在等待.[sleep 200].[sleep 200].[sleep 200]\n[sleep 100][cls]";
    }
    // The input ends at the first prompt. The end of input then writes a newline and the code
    // line, whose 200 coins and 10 diamonds are the piñata reward.
    const std::string expected =
        opening() +
        "Talvyr工作室 x vossmere研发室\n让我们来完成设置!\n[pause][cls]"
        "Talvyr工作室 x vossmere研发室\n选择显示:\nA.Pendrel1.0\nB.Pendrel2.0\n[pause][cls]"
        "Talvyr工作室 x vossmere研发室\n选择UI:\nA.第1代Orbel(Talvyr出品)\nB.第2代Orbel(Talvyr出品)\n[pause][cls]"
        "[box Quorvale|Welcome!] -> OK" +
        header(1) +
        "[box 公告|built 226.4更新:\n1.优化关于模块] -> OK"
        "给自己起个名字吧\n[cls]开始探索世界吧!\n[sleep 1000]" +
        waiting + "[cls][cls]你得到了2个皮纳塔!\n[pause][cls]皮纳塔奖励:\n金币x200\n钻石x10\n分数x0\n[pause][cls]" +
        header(1) + kPrompt + "\n数据压缩码:Tom 200 10 0 0 0 1 1 0 1\n";
    EXPECT_EQ(run.transcript(), expected);
    EXPECT_EQ(run.status, 0);
}

TEST(ShellStartUp, ReturningUserGetsNameCoinsDiamondsAndDisplayOnly) {
    // The typed code has the fifth, sixth and tenth fields set to 1, 50 and 0. The written code
    // has them back at 0, 0 and 1: only the name, coins, diamonds and both display fields survive.
    ShellRun run("B\nTom 200 10 0 1 50 1 1 0 0\n");
    const std::string jiazai =
        "[cls]*   *\n * * \n** **\n *** \n* * *\n[sleep 250][cls]"
        "* *  \n **  \n** **\n *** \n* * *\n[sleep 250][cls]"
        "* * *\n *** \n**   \n *** \n* * *\n[sleep 250][cls]"
        "* * *\n *** \n** **\n **  \n* *  \n[sleep 250][cls]"
        "* * *\n *** \n** **\n * * \n*   *\n[sleep 250][cls]"
        "* * *\n *** \n** **\n  ** \n  * *\n[sleep 250][cls]"
        "* * *\n *** \n   **\n *** \n* * *\n[sleep 250][cls]"
        "  * *\n  ** \n** **\n *** \n* * *\n[sleep 250][cls]";
    // Eight loading frames at 250 ms each wait 2 s. header(0) follows because a returning user
    // starts with no unread messages.
    EXPECT_EQ(run.transcript(), opening() + "输入数据压缩码\n" + jiazai + "[box Quorvale|Welcome!] -> OK" + header(0) +
                                    kPrompt + "\n数据压缩码:Tom 200 10 0 0 0 1 1 0 1\n");
}

TEST(ShellStartUp, OnlyUpperCaseBAsksForTheCode) {
    // Only an exact upper-case B leads to the code prompt. Every other answer, lower-case b
    // included, goes to the new-user setup, which the following A, A and name complete.
    for (const char* choice : {"b", "A", "x", "1"}) {
        ShellRun run(std::string(choice) + "\nA\nA\nTom\n");
        EXPECT_EQ(run.count("让我们来完成设置!"), 1) << choice;
        EXPECT_TRUE(lacksText(run.transcript(), "输入数据压缩码")) << choice;
    }
}

struct FirstRunCase {
    char style;
    char ui;
    const char* code;
    int refusals;
};

// The code line writes the UI choice (seventh field) before the display choice (eighth), the
// reverse of the order they are asked. For example, 'a' then 'B' gives 2 for UI and keeps 1 for
// display.
TEST(ShellStartUp, FirstRunChoicesTravelInTheCode) {
    const FirstRunCase cases[] = {
        {'A', 'A', "数据压缩码:Tom 200 10 0 0 0 1 1 0 1", 0},
        {'B', 'B', "数据压缩码:Tom 200 10 0 0 0 2 2 0 1", 0},
        {'X', 'X', "数据压缩码:Tom 200 10 0 0 0 1 1 0 1", 2},  // refused: the defaults stay
        {'a', 'B', "数据压缩码:Tom 200 10 0 0 0 2 1 0 1", 1},
    };
    for (const FirstRunCase& c : cases) {
        ShellRun run(newUser("Tom", c.style, c.ui, "B\n"));
        EXPECT_EQ(run.lastCodeLine(), c.code) << c.style << c.ui;
        // Each refused first-run answer shows one warning box, so X and X give two and lower-case
        // a gives one.
        EXPECT_EQ(run.count("[box 显示设置|没有这个选项!]") + run.count("[box UI设置|没有这个选项!]"), c.refusals);
    }
}

struct CodeCase {
    const char* typed;
    const char* written;
};

TEST(DataCompressionCode, TypedBackAndWrittenAgain) {
    const CodeCase cases[] = {
        {"Tom 200 10 0 1 50 1 1 0 1", "数据压缩码:Tom 200 10 0 0 0 1 1 0 1"},
        {"Tom\n200\n10\n0\n1\n50\n1\n1\n0\n1", "数据压缩码:Tom 200 10 0 0 0 1 1 0 1"},  // one per line
        {"Tom 0 0 0 0 0 0 0 0 0", "数据压缩码:Tom 0 0 0 0 0 0 0 0 1"},  // after a format: adverts on again
        {"Tom 5 6 7 1 9 2 1.5 8 0", "数据压缩码:Tom 5 6 0 0 0 2 1.5 0 1"},
        {"Tom -3 -1 0 0 0 7 2 0 1", "数据压缩码:Tom -3 -1 0 0 0 7 2 0 1"},  // taken unchecked
        {"数据压缩码:Tom 1 2 0 0 0 1 1 0 1", "数据压缩码:数据压缩码:Tom 1 2 0 0 0 1 1 0 1"},
        // A field that is not a number stores 0, a number past the range its bound; reading goes on.
        {"Tom abc 10 0 0 0 1 1 0 1", "数据压缩码:Tom 0 10 0 0 0 1 1 0 1"},
        {"Tom 99999999999 -99999999999 0 0 0 1 x 0 1", "数据压缩码:Tom 2147483647 -2147483648 0 0 0 1 0 0 1"},
    };
    for (const CodeCase& c : cases) {
        ShellRun run(std::string("B\n") + c.typed + "\nB\n");
        // Only name, coins, diamonds and the two display fields are kept from the code. For
        // example, 5 6 7 1 9 2 1.5 8 0 is written back as 5 6 0 0 0 2 1.5 0 1.
        EXPECT_EQ(run.lastCodeLine(), c.written) << c.typed;
        // The close page runs once in every case, so the B after the code is still read even when
        // a field was malformed.
        EXPECT_EQ(run.count("[title Quorvale - 关闭]"), 1) << c.typed;
    }
}

TEST(DataCompressionCode, LineFormatsEveryField) {
    shell::Profile p;
    p.stu.name = "Tom";
    p.shop.coin = -5;
    p.shop.diamond = 2147483647;
    p.stu.huiyuan_level = 3;
    p.stu.kaifa = true;
    p.stu.score = 50;
    p.sz.Orbel = 2;
    p.sz.Pendrel = 1.5f;
    p.stu.gugao = false;
    // Fields are separated by single blanks, the float prints as 1.5 with no padding, and the line
    // ends in a newline.
    EXPECT_EQ(shell::codeLine(p), "数据压缩码:Tom -5 2147483647 3 1 50 2 1.5 3 0\n");
}

// The counter counts up to 100. The 101st message is stored at entry 100 and sets the counter to
// 0, and the next message then overwrites entry 0.
TEST(Inbox, CountWrapsToZeroPastOneHundred) {
    shell::Profile p;
    for (int i = 0; i < 100; ++i) shell::addMessage(p, "m" + std::to_string(i), "Talvyr");
    EXPECT_EQ(p.message_index, 100);
    shell::addMessage(p, "last", "Talvyr");
    EXPECT_EQ(p.message_index, 0);
    EXPECT_EQ(p.message[100].in, "last");  // the 101st message lands in entry 100
    shell::addMessage(p, "again", "Talvyr");
    EXPECT_EQ(p.message[0].in, "again");
    EXPECT_EQ(p.message_index, 1);
}

TEST(Profile, SumsSaturateAtTheBounds) {
    // 2147483600 + 200 would be 2147483800, past INT_MAX, so the sum stops at 2147483647. The
    // negative case likewise stops at INT_MIN.
    EXPECT_EQ(shell::saturatingAdd(2147483600, 200), 2147483647);
    EXPECT_EQ(shell::saturatingAdd(-2147483600, -200), -2147483647 - 1);
    EXPECT_EQ(shell::saturatingAdd(200, 10), 210);
}

TEST(ShellScreens, PinataSumsDoNotOverflow) {
    ScriptedConsole con;
    const Settings settings = testSettings();
    shell::Shell sh(con, settings);
    sh.shop.coin = 2147483600;
    // A 200-coin reward on a balance near INT_MAX ends at the bound instead of wrapping to a
    // negative balance.
    shell::pinata(sh, 1, 200, 0, 0);
    EXPECT_EQ(sh.shop.coin, 2147483647);
}

struct DateCase {
    // Noon keeps the calendar day the same whether it is taken in UTC or in any zone within twelve
    // hours of it.
    const char* day;  // UTC noon of this date
    std::time_t when;
    const char* shown;
};

// Holiday texts appear only on their own days, and the days beside them fall back to the plain
// year/month/day date. Both tested ends of the anniversary span show the same text.
TEST(MenuHeader, HolidayTextsOnTheirDaysOnly) {
    const DateCase cases[] = {
        {"2025-01-01", 1735732800, "元旦快乐!"},  {"2025-01-05", 1736078400, "2025/01/05"},
        {"2025-02-25", 1740484800, "2025/02/25"}, {"2025-02-26", 1740571200, "226狂欢节"},
        {"2025-02-27", 1740657600, "2025/02/27"}, {"2025-02-28", 1740744000, "2025/02/28"},
        {"2025-03-01", 1740830400, "周年庆"},     {"2025-04-30", 1746014400, "周年庆"},
        {"2025-05-01", 1746100800, "5.1劳动节"},  {"2025-05-02", 1746187200, "2025/05/02"},
        {"2025-10-01", 1759320000, "10.1国庆节"}, {"2025-10-02", 1759406400, "2025/10/02"},
        {"2025-12-31", 1767182400, "2025/12/31"},
    };
    for (const DateCase& c : cases) EXPECT_EQ(shell::headerDate(c.when), c.shown) << c.day;
}

TEST(MenuHeader, ShowsTheUnreadCountAndTheSettings) {
    ScriptedConsole con;
    const Settings settings = testSettings();
    shell::Shell sh(con, settings);
    for (int unread : {0, 100}) {
        sh.message_index = unread;
        // Only the output written after this offset is compared, so each pass checks just the
        // header title() wrote.
        const std::size_t before = con.transcript().size();
        shell::title(sh);
        EXPECT_EQ(con.transcript().substr(before), header(unread));
    }
}

struct TypewriterCase {
    const char* text;
    const char* expected;
    long long ms;
};

// talk writes each byte followed by a 100 ms sleep, then a newline. The character here is two
// bytes, so it takes two steps and 200 ms, while an empty text writes only the newline.
TEST(Typewriter, OneStepPerByte) {
    const TypewriterCase cases[] = {
        {"", "\n", 0},
        {"a", "a[sleep 100]\n", 100},
        {"中", "\xD6[sleep 100]\xD0[sleep 100]\n", 200},
    };
    for (const TypewriterCase& c : cases) {
        ScriptedConsole con;
        talk(con, c.text);
        EXPECT_EQ(con.transcript(), c.expected) << c.text;
        EXPECT_EQ(con.totalSleepMs(), c.ms);
    }
}

TEST(CommandLoop, NameOfTwoWordsFeedsTheLoop) {
    // The name read takes only the first word. The C stays buffered and is read at the first
    // prompt as the help command, before any further input is asked for.
    ShellRun run(newUser("Tom C"));
    EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Tom 200 10 0 0 0 1 1 0 1");
    const std::string t = run.transcript();
    // The help page runs at the first prompt without waiting for more input.
    const std::string help = std::string(kPrompt) +
                             "[title Quorvale - 帮助]正在同步云端服务器...\n[sleep 500]"
                             "[box Help|Quorvale是一个可以进行很多事情的软件!\n其功能包括但不限于学习、玩乐!\n"
                             "1.0版本可以进行简单的操作\n2.0更好用\n后续尽情期待...] -> OK[cls]" +
                             header(1) + kPrompt;
    EXPECT_TRUE(hasText(t, help));
}

TEST(CommandLoop, LettersThatNameNoPageAreRefusedAndTheLoopGoesOn) {
    // Commands are read one non-blank byte at a time. A two-byte character gives two refusals, and
    // "z ?" gives one for z and one for ?, with the blank skipped.
    const std::string refusal =
        std::string("[title Quorvale - 错误选项][cls][box 警告|没有这个选项!] -> OK") + header(1) + kPrompt;
    const struct {
        const char* typed;
        int refusals;
    } cases[] = {{"k", 1}, {"1", 1}, {"中", 2}, {"z ?", 2}};
    for (const auto& c : cases) {
        ShellRun run(newUser("Tom", 'A', 'A', std::string(c.typed) + "\nB\n"));
        EXPECT_EQ(run.count(refusal), c.refusals) << c.typed;
        EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Tom 200 10 0 0 0 1 1 0 1");
    }
}

TEST(ClosePage, WritesTheCodeThenEnds) {
    // B opens the close page, which writes the code line, its note, a pause and the save box, then
    // ends the shell.
    ShellRun run(newUser("Tom", 'A', 'A', "B\nC\n"));
    const std::string t = run.transcript();
    const std::string close = std::string(kPrompt) +
                              "[title Quorvale - 关闭][cls]正在缓存...\n[sleep 1000][cls]"
                              "数据压缩码:Tom 200 10 0 0 0 1 1 0 1\n数据压缩码可帮助你下次恢复数据,请保存好\n"
                              "[pause][box Save|保存完毕?] -> OK[cls]";
    ASSERT_GE(t.size(), close.size());
    EXPECT_EQ(t.substr(t.size() - close.size()), close);  // nothing after: the C is never read
    EXPECT_EQ(run.status, 0);
}

TEST(InputEnd, DuringTheOpeningEndsWithoutACodeLine) {
    // Input ends before the profile is whole in each case, including a code cut off after three
    // fields, so no code line is written.
    for (const char* input : {"", "A\n", "A\nA\nA\n", "B\nTom 200 10\n"}) {
        ShellRun run(input);
        EXPECT_EQ(run.status, 0) << input;
        EXPECT_EQ(run.lastCodeLine(), "") << input;
    }
}

// A failure escaping the Shell (here the script running out: no answer for the standby page's box, or
// too many events) passes on to the program's main; once the command loop has begun, the code line is
// written first so the profile is not lost.
TEST(Failure, InTheCommandLoopWritesTheCodeLineFirstDuringTheOpeningNone) {
    const struct {
        const char* input;
        std::size_t eventLimit;
        const char* screenEnd;
    } cases[] = {
        {"B\nTom 200 10 0 0 0 1 1 0 1\nG\n", 100000, "\n数据压缩码:Tom 200 10 0 0 0 1 1 0 1\n"},
        {"B\nTom 200 10 0 0 0 1 1 0 1\n", 3, ""},
    };
    for (const auto& c : cases) {
        const Settings settings = testSettings();
        // Running out of box answers, as in the standby case, or reaching the event limit throws
        // ScriptExhausted, which leaves runShell. The limit of 3 is hit while the opening is still
        // running.
        ScriptedConsole con(c.input, {}, kJune15);
        con.setEventLimit(c.eventLimit);
        EXPECT_THROW(shell::runShell(con, settings), ScriptExhausted) << c.input;
        const std::string screen = con.screenText();
        const std::string end = c.screenEnd;
        ASSERT_GE(screen.size(), end.size()) << screen;
        EXPECT_EQ(screen.substr(screen.size() - end.size()), end) << c.input;
        // When no code line is expected, the whole screen is searched to be sure none appeared
        // anywhere.
        if (end.empty()) {
            EXPECT_TRUE(lacksText(screen, "数据压缩码")) << c.input;
        }
    }
}

// A console whose output is lost at the first write that holds `trigger`: that write throws OutputGone,
// and what is written after it is what the terminal shows instead.
class LosingConsole final : public Console {
public:
    LosingConsole(ScriptedConsole& inner, std::string trigger) : inner_(inner), trigger_(std::move(trigger)) {}

    // Once the loss has happened, writes are collected in shownInstead and never reach the wrapped
    // console, so only one write ever throws.
    void write(std::string_view gbk) override {
        if (lost_) {
            shownInstead += gbk;
            return;
        }
        // The trigger is found only within a single write. Text split across two writes would
        // never set off the loss.
        if (gbk.find(trigger_) != std::string_view::npos) {
            lost_ = true;
            throw OutputGone{};
        }
        inner_.write(gbk);
    }
    std::istream& in() override { return inner_.in(); }
    void command(std::string_view line) override { inner_.command(line); }
    void sleep(int ms) override { inner_.sleep(ms); }
    int box(std::string_view text, std::string_view caption, unsigned type) override {
        return inner_.box(text, caption, type);
    }
    std::time_t now() override { return inner_.now(); }
    void hideInput(bool hidden) override { inner_.hideInput(hidden); }

    // Public so that tests can compare what reached the terminal after the loss.
    std::string shownInstead;

private:
    ScriptedConsole& inner_;
    std::string trigger_;
    bool lost_ = false;
};

// An output lost once the profile is whole (a returning user's code read, a new user named) brings the code
// line and its note to the terminal; lost before, nothing: there is no profile to save. The code line's own
// write may be the one lost.
TEST(LostOutput, OnceTheProfileIsWholeTheCodeLineAndItsNoteReachTheTerminal) {
    const std::string returning = "B\nTom 200 10 0 0 0 1 1 0 1\n";
    const std::string saved = "\n数据压缩码:Tom 200 10 0 0 0 1 1 0 1\n数据压缩码可帮助你下次恢复数据,请保存好\n";
    // A new user who loses output before the piñata reward still has 0 coins and 0 diamonds.
    const std::string savedNewUser = "\n数据压缩码:Ann 0 0 0 0 0 1 1 0 1\n数据压缩码可帮助你下次恢复数据,请保存好\n";
    const struct {
        const char* name;
        std::string input;
        // Losses before a returning user's code is read, or before a new user is named, expect
        // nothing on the terminal. Later losses, including the loss of the code line's own write,
        // expect the code line and its note.
        const char* trigger;  // the text whose write is lost
        std::string shown;    // what reaches the terminal instead
    } cases[] = {
        {"DuringTheStudioCredit", returning, "T", ""},
        {"AtTheReturningUsersChoice", returning, "B.我是老用户", ""},
        {"WhileTheNewUserChooses", newUser("Ann"), "选择UI", ""},
        {"DuringTheLoadingAfterTheCode", returning, "* *  \n **  \n", saved},
        {"AtTheNewUsersNameQuestion", newUser("Ann"), "给自己起个名字吧", ""},
        {"AfterTheNewUserIsNamed", newUser("Ann"), "开始探索世界吧", savedNewUser},
        {"WhileTheFirstHeaderIsWritten", returning, "国外网站", saved},
        {"AtTheCommandPrompt", returning, kPrompt, saved},
        {"TheCodeLineAtTheEndOfInput", returning, "数据压缩码:", saved},
    };
    for (const auto& c : cases) {
        const Settings settings = testSettings();
        ScriptedConsole scripted(c.input, {}, kJune15);
        LosingConsole con(scripted, c.trigger);
        // runShell must pass OutputGone on to its caller after writing the code line, not swallow
        // it.
        EXPECT_THROW(shell::runShell(con, settings), OutputGone) << c.name;
        EXPECT_EQ(con.shownInstead, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace quorvale::testing
