// Where "start" sends a target: suite programs to a new window beside the caller, the rest to the opener.
#include "console/terminal/start_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvale::terminal {
namespace {

struct PlanCase {
    const char* name;
    const char* target;
    StartEnvironment environment;
    std::vector<std::string> helper;
    std::string requiredFile;
    bool requiredExecutable;
};

std::ostream& operator<<(std::ostream& out, const PlanCase& testCase) { return out << testCase.name; }

class PlanStart : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanStart, PicksTheHelperAndWhatMustExist) {
    const PlanCase& c = GetParam();
    const StartPlan plan = planStart(c.target, "/opt/quorvale/bin", c.environment);
    EXPECT_EQ(plan.helper, c.helper);
    EXPECT_EQ(plan.requiredFile, c.requiredFile);
    EXPECT_EQ(plan.requiredExecutable, c.requiredExecutable);
}

const StartEnvironment kTmux{true, true, false};
const StartEnvironment kDisplay{false, true, false};
const StartEnvironment kNothing{false, false, false};
const StartEnvironment kMac{false, false, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanStart,
    ::testing::Values(PlanCase{"SuiteProgramInTmux",
                               "Tarrowby.exe",
                               kTmux,
                               {"tmux", "new-window", "/opt/quorvale/bin/Tarrowby"},
                               "/opt/quorvale/bin/Tarrowby",
                               true},
                      PlanCase{"SuiteProgramWithDisplay",
                               "QuorvaleHalcyra.exe",
                               kDisplay,
                               {"x-terminal-emulator", "-e", "/opt/quorvale/bin/QuorvaleHalcyra"},
                               "/opt/quorvale/bin/QuorvaleHalcyra",
                               true},
                      PlanCase{"SuiteProgramOnMac",
                               "Quorvale.exe",
                               kMac,
                               {"open", "-a", "Terminal", "/opt/quorvale/bin/Quorvale"},
                               "/opt/quorvale/bin/Quorvale",
                               true},
                      PlanCase{"SuiteProgramNowhereToOpen",
                               "VossmereLauncher.exe",
                               kNothing,
                               {},
                               "/opt/quorvale/bin/VossmereLauncher",
                               true},
                      PlanCase{
                          "OtherProgramIsADocument", "About.exe", kTmux, {"xdg-open", "About.exe"}, "About.exe", false},
                      PlanCase{"DocumentWithDisplay",
                               "aQuillabyMusic.mp3",
                               kDisplay,
                               {"xdg-open", "aQuillabyMusic.mp3"},
                               "aQuillabyMusic.mp3",
                               false},
                      PlanCase{"DocumentOnMac", "update-1.bat", kMac, {"open", "update-1.bat"}, "update-1.bat", false},
                      PlanCase{"DocumentWithoutDisplay", "update-2.bat", kNothing, {}, "update-2.bat", false},
                      PlanCase{"AddressInUtf8NeedsNoFile",
                               "https://example.org/download/Quorvalevovaz226.5-安装向导.exe",
                               kDisplay,
                               {"xdg-open", u8"https://example.org/download/Quorvalevovaz226.5-安装向导.exe"},
                               "",
                               false},
                      PlanCase{"NameOfASuiteProgramInOtherCaseIsADocument",
                               "tarrowby.exe",
                               kDisplay,
                               {"xdg-open", "tarrowby.exe"},
                               "tarrowby.exe",
                               false}),
    [](const ::testing::TestParamInfo<PlanCase>& testCase) { return std::string(testCase.param.name); });

TEST(PlanStart, ProgramFolderWithBlanksStaysOneWordForTmuxsShell) {
    const StartPlan plan = planStart("Tarrowby.exe", "/home/a b/it's", kTmux);
    ASSERT_EQ(plan.helper.size(), 3u);
    EXPECT_EQ(plan.helper[2], "'/home/a b/it'\\''s/Tarrowby'");
    EXPECT_EQ(plan.requiredFile, "/home/a b/it's/Tarrowby");
}

TEST(ShellWord, SafeTextUnchangedOtherTextQuoted) {
    EXPECT_EQ(shellWord("/tmp/build-1/bin/Quorvale"), "/tmp/build-1/bin/Quorvale");
    EXPECT_EQ(shellWord("a;b $(c)"), "'a;b $(c)'");
    EXPECT_EQ(shellWord(""), "''");
}

TEST(CannotOpenLine, WordedAsTheCommandInterpreter) {
    EXPECT_EQ(cannotOpenLine("Tarrowby.exe"), "系统找不到文件 Tarrowby.exe。\n");
}

}  // namespace
}  // namespace quorvale::terminal
