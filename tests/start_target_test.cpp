// Where "start" sends a target: suite programs to a new window beside the caller, the rest to the opener.
#include "console/terminal/start_target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/terminal/process_launch.h"
#include "suite/programs.h"
#include "utf8_text.h"

namespace quorvale::terminal {
namespace {

using quorvale::testing::utf8;

using Routes = std::vector<std::vector<std::string>>;

// Each route of the plan as its helper's argument vector; this terminal's as one word.
const std::vector<std::string> kThisTerminal = {"(this terminal)"};
// A route to this terminal has an empty helper, so it is replaced by the one-word kThisTerminal to
// make it visible when plans are compared.
Routes routesOf(const StartPlan& plan) {
    Routes routes;
    for (const PlannedRoute& route : plan.routes) {
        routes.push_back(route.route == StartRoute::ThisTerminal ? kThisTerminal : route.helper);
    }
    return routes;
}

struct PlanCase {
    const char* name;
    const char* target;
    StartEnvironment environment;
    Routes routes;
    std::string requiredFile;
    bool requiredExecutable;
};

std::ostream& operator<<(std::ostream& out, const PlanCase& testCase) { return out << testCase.name; }

class PlanStart : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanStart, PicksTheRoutesInOrderAndWhatMustExist) {
    const PlanCase& c = GetParam();
    // Suite programs are planned from the given program folder.
    const StartPlan plan = planStart(c.target, suite::kPrograms, "/opt/quorvale/bin", c.environment);
    EXPECT_EQ(routesOf(plan), c.routes);
    EXPECT_EQ(plan.requiredFile, c.requiredFile);
    EXPECT_EQ(plan.requiredExecutable, c.requiredExecutable);
}

// The positional flags are, as the on-this-terminal cases show: inside tmux, a display to open a
// window on, and keys coming from a terminal.
const StartEnvironment kTmux{true, true};
const StartEnvironment kDisplay{false, true};
const StartEnvironment kNothing{false, false};
const StartEnvironment kEverything{true, true, true};

// Routes always run in the order tmux, window, this terminal. A suite program drops its .exe and
// must exist in the program folder as an executable. Any other target goes to xdg-open unchanged,
// with its own name as the required file. An address requires no file, and a document with no
// display gets no route. Matching suite names is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanStart,
    ::testing::Values(
        PlanCase{"SuiteProgramInTmuxThenOnTheDisplay",
                 "Tarrowby.exe",
                 kTmux,
                 {{"tmux", "new-window", "/opt/quorvale/bin/Tarrowby"},
                  {"x-terminal-emulator", "-e", "/opt/quorvale/bin/Tarrowby"}},
                 "/opt/quorvale/bin/Tarrowby",
                 true},
        PlanCase{"SuiteProgramWithDisplay",
                 "QuorvaleHalcyra.exe",
                 kDisplay,
                 {{"x-terminal-emulator", "-e", "/opt/quorvale/bin/QuorvaleHalcyra"}},
                 "/opt/quorvale/bin/QuorvaleHalcyra",
                 true},
        PlanCase{"SuiteProgramEveryRouteInOrder",
                 "Quorvale.exe",
                 kEverything,
                 {{"tmux", "new-window", "/opt/quorvale/bin/Quorvale"},
                  {"x-terminal-emulator", "-e", "/opt/quorvale/bin/Quorvale"},
                  kThisTerminal},
                 "/opt/quorvale/bin/Quorvale",
                 true},
        PlanCase{"SuiteProgramNowhereToOpen",
                 "VossmereLauncher.exe",
                 kNothing,
                 {},
                 "/opt/quorvale/bin/VossmereLauncher",
                 true},
        PlanCase{"OtherProgramIsADocument", "About.exe", kTmux, {{"xdg-open", "About.exe"}}, "About.exe", false},
        PlanCase{"DocumentWithDisplay",
                 "aQuillabyMusic.mp3",
                 kEverything,
                 {{"xdg-open", "aQuillabyMusic.mp3"}},
                 "aQuillabyMusic.mp3",
                 false},
        PlanCase{"DocumentWithoutDisplay", "update-2.bat", kNothing, {}, "update-2.bat", false},
        PlanCase{"AddressInUtf8NeedsNoFile",
                 "https://example.org/download/Quorvalevovaz226.5-安装向导.exe",
                 kDisplay,
                 {{"xdg-open", utf8("https://example.org/download/Quorvalevovaz226.5-安装向导.exe")}},
                 "",
                 false},
        PlanCase{"NameOfASuiteProgramInOtherCaseIsADocument",
                 "tarrowby.exe",
                 kDisplay,
                 {{"xdg-open", "tarrowby.exe"}},
                 "tarrowby.exe",
                 false}),
    [](const ::testing::TestParamInfo<PlanCase>& testCase) { return std::string(testCase.param.name); });

TEST(PlanStart, ProgramFolderWithBlanksStaysOneWordForTmuxsShell) {
    // The folder holds a blank and an apostrophe. The tmux helper gets the path as one
    // single-quoted shell word, with the apostrophe written as '\'', while requiredFile stays
    // unquoted.
    const StartPlan plan = planStart("Tarrowby.exe", suite::kPrograms, "/home/a b/it's", kTmux);
    ASSERT_FALSE(plan.routes.empty());
    ASSERT_EQ(plan.routes.front().helper.size(), 3u);
    EXPECT_EQ(plan.routes.front().helper[2], "'/home/a b/it'\\''s/Tarrowby'");
    EXPECT_EQ(plan.requiredFile, "/home/a b/it's/Tarrowby");
}

TEST(ShellWord, SafeTextUnchangedOtherTextQuoted) {
    // Text with only safe characters stays as it is; anything else is wrapped in single quotes,
    // and an empty word becomes ''.
    EXPECT_EQ(shellWord("/tmp/build-1/bin/Quorvale"), "/tmp/build-1/bin/Quorvale");
    EXPECT_EQ(shellWord("a;b $(c)"), "'a;b $(c)'");
    EXPECT_EQ(shellWord(""), "''");
}

TEST(PlanStartOnThisTerminal, SuiteProgramRunsHereLastAndOnlyWithKeysFromTheTerminal) {
    const struct {
        const char* name;
        const char* target;
        StartEnvironment environment;
        bool thisTerminalLast;
    } cases[] = {
        {"PlainTerminal", "Quorvale.exe", {false, false, true}, true},
        {"KeysNotFromATerminal", "Quorvale.exe", {false, false, false}, false},
        {"AfterTmux", "Quorvale.exe", {true, false, true}, true},
        {"AfterTheDisplay", "Quorvale.exe", {false, true, true}, true},
        {"DocumentNeverRunsHere", "aQuillabyMusic.mp3", {false, false, true}, false},
        {"AddressNeverRunsHere", "https://example.org/a", {false, false, true}, false},
    };
    for (const auto& c : cases) {
        const StartPlan plan = planStart(c.target, suite::kPrograms, "/opt/quorvale/bin", c.environment);
        // This terminal is used only for suite programs, only when keys come from a terminal, and
        // only as the last route. Documents and addresses never get it.
        const bool thisTerminalLast = !plan.routes.empty() && plan.routes.back().route == StartRoute::ThisTerminal;
        EXPECT_EQ(thisTerminalLast, c.thisTerminalLast) << c.name;
        if (c.thisTerminalLast) {
            EXPECT_TRUE(plan.routes.back().helper.empty()) << c.name;
            EXPECT_EQ(plan.requiredFile, "/opt/quorvale/bin/Quorvale") << c.name;
        }
    }
}

TEST(RoutesFailedText, NamesEachRouteAndWhyItFailed) {
    using Kind = HelperOutcome::Kind;
    const std::vector<RouteFailure> failures = {
        {StartRoute::Tmux, "tmux", {Kind::ExitStatus, 1}},
        {StartRoute::Window, "x-terminal-emulator", {Kind::CannotRun, 2}},
        {StartRoute::ThisTerminal, "", {Kind::CannotRun, 8}},
    };
    // Each failure gives one line of the helper's name, or 本终端 for this terminal, and the reason.
    // The number after CannotRun is not printed, and the lines are joined without a trailing
    // newline.
    EXPECT_EQ(routesFailedText("Quorvale.exe", failures),
              "无法启动:\nQuorvale.exe\ntmux:退出码 1\nx-terminal-emulator:无法运行\n本终端:无法运行");
    EXPECT_EQ(routesFailedText("Tarrowby.exe", {{StartRoute::Window, "x-terminal-emulator", {Kind::Signal, 9}}}),
              "无法启动:\nTarrowby.exe\nx-terminal-emulator:被信号 9 结束");
}

// The keys handed on to a started program: read once, up to the first pair that is not hex, then gone
// from the environment so that no later program gets them again.
TEST(TypedAhead, HexInTheEnvironmentIsReadOnceUpToTheFirstBrokenPair) {
    const struct {
        const char* hex;
        std::string bytes;
    } cases[] = {
        {"616263", "abc"}, {"00ff0D", std::string("\0\xff\r", 3)}, {"61zz62", "a"}, {"616", "a"}, {"", ""},
    };
    for (const auto& c : cases) {
        // setenv's last argument 1 overwrites any value left by an earlier case.
        ASSERT_EQ(setenv(kTypedAheadVariable, c.hex, 1), 0);
        // Pairs are decoded until one is not hex. For example, 61zz62 stops at zz and gives a, and
        // a trailing odd digit is dropped. Upper- and lower-case hex are both accepted, and a zero
        // byte is kept in the string.
        EXPECT_EQ(takeTypedAhead(), c.bytes) << c.hex;
        EXPECT_EQ(std::getenv(kTypedAheadVariable), nullptr) << c.hex;
        // The variable is unset after the first read, so a second call finds nothing and returns
        // an empty string.
        EXPECT_EQ(takeTypedAhead(), "") << c.hex;
    }
}

}  // namespace
}  // namespace quorvale::terminal
