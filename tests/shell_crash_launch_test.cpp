// The simulated crash (M) and the pages that start other programs: about (A), instructions (N),
// side town (P) and remote update (Q).
#include <gtest/gtest.h>

#include <vector>

#include "shell/screens.h"
#include "shell_fixture.h"
#include "text_match.h"

namespace quorvale::testing {
namespace {

// A returning user with 500 coins and 2 diamonds.
const std::string kReturning = "B\nTom 500 2 0 0 0 1 1 0 1\n";

// Everything after the first command prompt.
std::string afterFirstPrompt(const ShellRun& run) {
    // The returning-user login in kReturning ends at this prompt, so cutting here keeps the
    // start-up screens out of each comparison.
    const std::string t = run.transcript();
    return t.substr(t.find(kPrompt) + std::string(kPrompt).size());
}

// --- Launch pages -------------------------------------------------------------------------------

std::string sideTown(const std::string& outcome) {
    // The menu is drawn the same way on every visit, and only the outcome of the pick differs.
    // Unlike remoteUpdate, no pause follows the outcome.
    return "[title Quorvale - 副城][cls]          ■副城■          \nA.Game Center -> Tarrowby\n"
           "B.Wobbet Music -> Quillaby\n" +
           outcome;
}

std::string remoteUpdate(const std::string& outcome) {
    // Whatever the choice does, the page waits on a pause before the Shell redraws the header.
    return "[cls][title Quorvale - 远程更新]选择更新渠道及方式\n1.国内渠道-手动更新\n2.国外渠道-手动更新\n"
           "3.国内渠道-自动更新(Windows7+)\n4.国外渠道-自动更新(Windows7+)\n" +
           outcome + "[pause]";
}

// Each case types one page letter and its answer on one line, then B. So it checks that the page
// starts its target, comes back to the prompt with a fresh header and lets the following B reach
// the close page.
TEST(LaunchPages, StartTheirTargetsAndReturnToThePrompt) {
    // Side town accepts only an uppercase A or B. Lowercase letters and digits all land here,
    // followed by a three-second wait.
    const std::string refused = "出错了,3秒后返回主城\n[sleep 3000]";
    // Any update choice outside 1 to 4 lands here, whether it is zero, five, negative or not a
    // number.
    const std::string noChannel = "找不到渠道!\n";
    const struct {
        const char* keys;
        std::string page;
    } cases[] = {
        {"A", "[title Quorvale - 关于][start About.exe]"},
        {"N", "[title Quorvale - 说明][start QuorvaleHalcyra.exe]"},
        {"P A", sideTown("[start Tarrowby.exe]")},
        {"P B", sideTown("[start aQuillabyMusic.mp3]")},
        {"P a", sideTown(refused)},
        {"P b", sideTown(refused)},
        {"P 1", sideTown(refused)},
        {"Q 1", remoteUpdate("[start https://domestic.test.example/download/Quorvalevovaz226.5-安装向导.exe]")},
        {"Q 2", remoteUpdate("[start https://foreign.test.example/download/Quorvalevovaz226.5-安装向导.exe]")},
        {"Q 3", remoteUpdate("[start update-1.bat]")},
        {"Q 4", remoteUpdate("[start update-2.bat]")},
        {"Q 0", remoteUpdate(noChannel)},
        {"Q 5", remoteUpdate(noChannel)},
        {"Q -1", remoteUpdate(noChannel)},
        {"Q one", remoteUpdate(noChannel)},
    };
    for (const auto& c : cases) {
        const ShellRun run(kReturning + c.keys + "\nB\n");
        const std::string t = afterFirstPrompt(run);
        const std::string expected = c.page + "[cls]" + header(0) + kPrompt + "[title Quorvale - 关闭]";
        EXPECT_EQ(t.substr(0, expected.size()), expected) << c.keys;
        // The code line equals the second line of kReturning, so none of these pages changes the
        // user's data.
        EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Tom 500 2 0 0 0 1 1 0 1") << c.keys;
    }
}

// --- Simulated crash ----------------------------------------------------------------------------

std::string crashScreen() {
    const char* lines[] = {
        "0x040511f23123a1e2bd231231c2222", "0x040511f23123a1e2bd231231c9989", "0x040511f23123a1e2bd231231c2212",
        "0x040511f23123a1e2bd231231c5678", "0x040511f23123a1e2bd231231c9089", "0x040511f23123a1e2bd231231c3567",
        "0x040511f23123a1e2bd231231c2345", "0x040511f23123a1e2bd231231caedb", "0x040511f23123a1e2bd231231cc323",
    };
    std::string out =
        "[cls][color 17]            Warning            \n[sleep 500]"
        "The vossmere is stopping now! \n[sleep 500]";
    // Each address line is followed by its own half-second pause.
    for (const char* line : lines) out += std::string(line) + "\n[sleep 500]";
    return out + "               E4              \n[sleep 3000][color 07]";
}

// The loading animation's transcript, as the shared screen draws it.
std::string loading() {
    // The animation gets its own console and Shell, so this transcript holds only the animation's
    // output and nothing from start-up or login.
    ScriptedConsole con;
    const Settings settings = testSettings();
    shell::Shell sh(con, settings);
    shell::jiazai(sh);
    return con.transcript();
}

// L then 1 buys offer 1 with 2 of the 2 diamonds, so coins go from 500 to 700 and diamonds to 0.
// The crash's code line must carry that purchase.
TEST(CrashPage, ScreenBoxCodeSaveLoadingThenAFreshShell) {
    // The B after M is never read: the Shell has ended.
    const ShellRun run(kReturning + "L\n1\nM\nB\n");
    const std::string t = run.transcript();
    // The order is: crash screen, error box, code line and note, pause, save box, loading
    // animation, then a start of a new Quorvale.exe.
    const std::string crash = "[title Quorvale - 崩掉~]" + crashScreen() +
                              "[cls][box Quorvale|Quorvale运行出错!] -> OK"
                              "数据压缩码:Tom 700 0 0 0 0 1 1 0 1\n数据压缩码可帮助你下次恢复数据,请保存好,即将关闭\n"
                              "[pause][box Save|保存完毕?] -> OK[cls]" +
                              loading() + "[start Quorvale.exe]";
    // This guards the subtraction below. Without it, a short transcript would make the offset wrap
    // and substr throw.
    ASSERT_GE(t.size(), crash.size());
    EXPECT_EQ(t.substr(t.size() - crash.size()), crash);
    // A crash still ends the run with status 0.
    EXPECT_EQ(run.status, 0);
    // The crash ends the Shell on its own path, never through the close page.
    EXPECT_TRUE(lacksText(run.transcript(), "[title Quorvale - 关闭]"));

    // The error box carries the error icon; the save box none.
    std::vector<unsigned> types;
    // Only the Quorvale and Save captions are kept, so boxes from other pages cannot shift the
    // expected list.
    for (const ScriptedConsole::Event& e : run.con.events()) {
        if (e.kind == ScriptedConsole::Kind::Box && (e.caption == "Quorvale" || e.caption == "Save")) {
            types.push_back(e.type);
        }
    }
    // The first is the start-up's "Welcome!" box.
    EXPECT_EQ(types, (std::vector<unsigned>{box::kOk, box::kOk | box::kIconError, box::kOk}));
}

TEST(CrashPage, CodeLineIsTheOneCloseWouldWrite) {
    // The prefixes cover: no purchase; one offer-1 purchase (700 0); two offer-2 purchases (460
    // coins, score 400); and two offer-1 purchases, where the second fails because no diamonds are
    // left.
    for (const char* before : {"", "L\n1\n", "L\n2\nL\n2\n", "L\n1\nL\n1\n"}) {
        const ShellRun crashed(kReturning + before + "M\n");
        const ShellRun closed(kReturning + before + "B\n");
        EXPECT_EQ(crashed.lastCodeLine(), closed.lastCodeLine()) << before;
        // The crash writes the label exactly once, so lastCodeLine cannot be matching an earlier
        // line.
        EXPECT_EQ(crashed.count("数据压缩码:"), 1) << before;
    }
}

}  // namespace
}  // namespace quorvale::testing
