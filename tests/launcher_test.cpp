// The Launcher through the scripted backend: loading box, greeting, greeting header, launch and
// edition-switch screens, numbers typed ahead, the date across midnight and the end of input.
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_console.h"
#include "fixtures.h"

namespace quorvale::testing {
namespace {

// One run of the loading box animation.
const std::string kLoadingBox =
    "[cls]+------------+\n|            |\n|            |\n|  W   F     |\n+------------+\n   加载中...  \n"
    "[sleep 250]"
    "[cls]+------------+\n|            |\n|            |\n|     W F    |\n+------------+\n   加载中...  \n"
    "[sleep 250]"
    "[cls]+------------+\n|            |\n|       W    |\n|       F    |\n+------------+\n   加载中...  \n"
    "[sleep 250]"
    "[cls]+------------+\n|            |\n|     W      |\n|     F      |\n+------------+\n   加载中...  \n"
    "[sleep 250]"
    "[cls]+------------+\n|     W      |\n|            |\n|     F      |\n+------------+\n   加载中...  \n"
    "[sleep 1000][cls]";

// Shown whenever the launch number does not have remainder 1; the number typed next chooses the
// edition.
const std::string kSwitchScreen = "[cls]选择版本\n1.Quorvale World for Windows\n2.Quorvale World 2025 - Halcyra\n";

// Selects which launch screen pass() and launch() build.
enum class Edition { Shell, Guide };

// Each blank row is seven spaces; the number of rows sets how far down the sliding text is drawn.
std::string blanks(int lines) {
    std::string out;
    for (int i = 0; i < lines; ++i) out += "       \n";
    return out;
}

// The sliding prompt, the read (no event) and the sliding greeting.
std::string greeting(const std::string& name) {
    // The prompt is drawn under 4, 3, then 2 blank rows. The last frame has no line end and no
    // sleep, because the name read follows it directly. The greeting then slides the same way and
    // ends with 1000 ms and a clear. Greeting sleeps total 3000 ms.
    const std::string hello = "你好, " + name + " !\n";
    return "[cls]" + blanks(4) +
           "用户名:\n[sleep 500]"
           "[cls]" +
           blanks(3) + "用户名:\n" + blanks(1) +
           "[sleep 500]"
           "[cls]" +
           blanks(2) +
           "用户名:"
           "[cls]" +
           blanks(4) + hello +
           "[sleep 500]"
           "[cls]" +
           blanks(3) + hello + blanks(1) +
           "[sleep 500]"
           "[cls]" +
           blanks(2) + hello + blanks(2) + "[sleep 1000][cls]";
}

// Everything before the first pass of the edition loop.
std::string opening(const std::string& name) {
    // Five runs of the loading box at 2000 ms each, so 10 s pass before the greeting.
    std::string out = "[title Vossmere Launcher]";
    for (int run = 0; run < 5; ++run) out += kLoadingBox;
    return out + greeting(name);
}

// One pass: greeting header and launch screen, up to the launch number read.
std::string pass(Edition edition, const std::string& name = "Tom", const std::string& date = "2025/06/15") {
    // The header's date comes before the credit line. typed() adds 100 ms after each of its bytes,
    // and ">" marks the edition this pass launches.
    const bool shell = edition == Edition::Shell;
    return "[cls]欢迎回来, " + name + " !\n" + date + "\n" +
           (shell ? "> 1.Quorvale World for Windows\n  2.Quorvale World 2025 - Halcyra\n\n"
                  : "  1.Quorvale World for Windows\n> 2.Quorvale World 2025 - Halcyra\n\n") +
           typed("Talvyr工作室 x vossmere研发室 出品") +
           (shell ? "Quorvale World for Windows\n" : "Quorvale World 2024 - Halcyra\n") + kStudioLogo + "\n" +
           (shell ? "1.启动 Quorvale2025-Windows\n" : "1.启动 QuorvaleHalcyra\n") + "2.切换游戏版本\n";
}

// The console command recorded when an edition is started.
std::string launch(Edition edition) {
    return edition == Edition::Shell ? "[start Quorvale.exe]" : "[start QuorvaleHalcyra.exe]";
}

struct LauncherRun {
    // The console gets the input, an empty second argument and the start time. runLauncher runs in
    // the constructor, so tests only inspect `con` and `status`; -1 would mean the body never set
    // it.
    explicit LauncherRun(std::string input, std::time_t start = kJune15) : con(std::move(input), {}, start) {
        status = launcher::runLauncher(con);
    }
    ScriptedConsole con;
    int status = -1;
};

// start() alone gives one run: four frames of 250 ms plus a final 1000 ms, so 2000 ms in total.
TEST(LauncherLoadingBox, OneRunIsFiveWholeFramesInTwoSeconds) {
    ScriptedConsole con;
    launcher::start(con);
    EXPECT_EQ(con.transcript(), kLoadingBox);
    EXPECT_EQ(con.totalSleepMs(), 2000);
}

struct NameCase {
    const char* input;
    const char* name;
};

// Enter alone keeps the read waiting; a second word on the name line feeds the launch read.
TEST(LauncherGreeting, NameIsTheFirstWordAndTheRoadToTheShellIsExact) {
    // The name is the first word; blank lines are skipped. In "Tom 1" the 1 stays buffered for the
    // launch read.
    const NameCase cases[] = {
        {"Tom\n1\n", "Tom"},   {"Tom 1\n", "Tom"}, {"\n\n   \nTom\n1\n", "Tom"},
        {"小明\n1\n", "小明"}, {"小明 1", "小明"},
    };
    for (const NameCase& c : cases) {
        LauncherRun run(c.input);
        EXPECT_EQ(run.con.transcript(), opening(c.name) + pass(Edition::Shell, c.name) + launch(Edition::Shell))
            << c.input;
        EXPECT_EQ(run.status, 0) << c.input;
    }
}

struct LaunchCase {
    const char* number;
    bool launches;
};

// 1, 3 and 101 launch the Shell. -1 and -3 have remainder -1, so like 0, 2 and "abc" (read as 0)
// they open the switch screen. Then "2" picks the Guide and "1" launches it.
TEST(LauncherLaunch, RemainderOneStartsAndEveryOtherNumberOpensTheSwitchScreen) {
    const LaunchCase cases[] = {
        {"1", true},  {"3", true},   {"101", true}, {"2", false},
        {"0", false}, {"-1", false}, {"-3", false}, {"abc", false},
    };
    for (const LaunchCase& c : cases) {
        LauncherRun run(std::string("Tom\n") + c.number + "\n2\n1\n");
        const std::string loop =
            c.launches ? pass(Edition::Shell) + launch(Edition::Shell)
                       : pass(Edition::Shell) + kSwitchScreen + pass(Edition::Guide) + launch(Edition::Guide);
        EXPECT_EQ(run.con.transcript(), opening("Tom") + loop) << c.number;
    }
}

struct EditionCase {
    const char* input;
    int switchScreens;
    Edition chosen;
};

// Remainder 0 chooses the Guide, remainder 1 the Shell; a negative odd number is asked for again.
TEST(LauncherEdition, EditionNumberChoosesTheNextLaunchScreen) {
    // Each repeated switch screen is counted. For "-3 -1 7 1": -3 and -1 ask again, and 7 picks
    // the Shell, so three screens appear.
    const EditionCase cases[] = {
        {"Tom\n2\n2\n1\n", 1, Edition::Guide},      {"Tom\n2\n4\n1\n", 1, Edition::Guide},
        {"Tom\n2\n0\n1\n", 1, Edition::Guide},      {"Tom\n2\n-2\n1\n", 1, Edition::Guide},
        {"Tom\n2\nabc\n1\n", 1, Edition::Guide},    {"Tom\n2\n1\n1\n", 1, Edition::Shell},
        {"Tom\n2\n3\n1\n", 1, Edition::Shell},      {"Tom\n2\n7\n1\n", 1, Edition::Shell},
        {"Tom\n2 2 1\n", 1, Edition::Guide},        {"Tom\n2\n-1\n2\n1\n", 2, Edition::Guide},
        {"Tom\n2\n-3 -1 7 1\n", 3, Edition::Shell},
    };
    for (const EditionCase& c : cases) {
        LauncherRun run(c.input);
        std::string loop = pass(Edition::Shell);
        for (int i = 0; i < c.switchScreens; ++i) loop += kSwitchScreen;
        loop += pass(c.chosen) + launch(c.chosen);
        EXPECT_EQ(run.con.transcript(), opening("Tom") + loop) << c.input;
    }
}

// Start at 23:59:45. The loading box takes 10 s and the greeting 3 s, so the first header shows
// 23:59:58. The credit line then sleeps 100 ms a byte, over three seconds, so the second header
// falls after midnight.
TEST(LauncherHeader, DateLineFollowsTheClockAcrossMidnight) {
    // 2025-06-15 23:59:45 UTC: the first header comes before midnight, the second after it.
    LauncherRun run("Tom\n2\n2\n1\n", 1750031985);
    EXPECT_EQ(run.con.transcript(), opening("Tom") + pass(Edition::Shell, "Tom", "2025/06/15") + kSwitchScreen +
                                        pass(Edition::Guide, "Tom", "2025/06/16") + launch(Edition::Guide));
}

// An input that ends at any read, including a repeated edition question, returns 0. rfind(..., 0)
// == 0 is a prefix test, so no recorded command may begin with "start".
TEST(LauncherEnd, EndOfInputAtAnyReadEndsWithoutStartingAnything) {
    for (const char* input : {"", "  \n\n", "Tom\n", "Tom\n2\n", "Tom\n2\n-1\n", "Tom\n2\n2\n"}) {
        LauncherRun run(input);
        EXPECT_EQ(run.status, 0) << input;
        for (const std::string& command : run.con.commands()) {
            EXPECT_NE(command.rfind("start", 0), 0u) << input << ": " << command;
        }
    }
}

}  // namespace
}  // namespace quorvale::testing
