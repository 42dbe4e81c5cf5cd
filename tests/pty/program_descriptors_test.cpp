// The four programs on a pseudo-terminal with their descriptors and limits as a shell may leave them:
// standard descriptors closed, a file size limit of 0, and an idle wait that makes no system call.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../utf8_text.h"
#include "case_name.h"
#include "pty_session.h"

namespace quorvale::pty {
namespace {

namespace fs = std::filesystem;
using quorvale::testing::utf8;

const std::string kShell = utf8(QUORVALE_SHELL_PATH);
const std::string kGuide = utf8(QUORVALE_GUIDE_PATH);
const std::string kStory = utf8(QUORVALE_STORY_PATH);
const std::string kLauncher = utf8(QUORVALE_LAUNCHER_PATH);

// The programs' openings play their animations in real time: up to half a minute.
constexpr int kWholeRunMs = 60000;

struct ProgramCase {
    const char* name;
    const std::string* path;
};

const ProgramCase kPrograms[] = {{"Shell", &kShell}, {"Guide", &kGuide}, {"Story", &kStory}, {"Launcher", &kLauncher}};

class ProgramDescriptors : public ::testing::TestWithParam<ProgramCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvale-descriptors-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// A closed standard input reads as /dev/null: the program ends as it does there, with the same output,
// instead of reading a pipe of its own as its keys.
TEST_P(ProgramDescriptors, ClosedStandardInputEndsAsWithDevNull) {
    const std::string& program = *GetParam().path;
    PtySession closed({"/bin/sh", "-c", "exec \"$0\" <&-", program}, {}, dir_.string());
    PtySession devNull({"/bin/sh", "-c", "exec \"$0\" </dev/null", program}, {}, dir_.string());
    // Side by side: each run takes as long as its animations.
    int devNullStatus = -1;
    std::thread devNullRun([&] { devNullStatus = devNull.waitExit(kWholeRunMs); });
    const int closedStatus = closed.waitExit(kWholeRunMs);
    devNullRun.join();
    ASSERT_NE(closedStatus, -1) << closed.output();
    EXPECT_EQ(closedStatus, devNullStatus);
    EXPECT_EQ(closed.output(), devNull.output());
}

// Output to a file under a file size limit of 0: the first write raises SIGXFSZ or fails; either way the
// program ends and the terminal's modes are as they were found.
TEST_P(ProgramDescriptors, FileSizeLimitEndsTheProgramWithTheTerminalPutBack) {
    PtySession program({"/bin/sh", "-c", "ulimit -f 0; exec \"$0\" > out", *GetParam().path}, {}, dir_.string());
    const int status = program.waitExit(kWholeRunMs);
    ASSERT_NE(status, -1) << program.output();
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0) << status;
    const termios now = program.modes();
    EXPECT_EQ(now.c_lflag, program.initialModes().c_lflag);
}

// A closed standard output takes no descriptor the program opens later: the first write fails as it
// would on the closed descriptor, the failure is told on the terminal (stderr), and the program ends
// with a failing status instead of writing blind.
TEST_P(ProgramDescriptors, ClosedStandardOutputIsAFailedWriteToldOnTheTerminal) {
    PtySession program({"/bin/sh", "-c", "exec \"$0\" >&-", *GetParam().path}, {}, dir_.string());
    const int status = program.waitExit(kWholeRunMs);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(program.output().find(utf8("写入失败: Bad file descriptor")), std::string::npos) << program.output();
    EXPECT_EQ(program.modes().c_lflag, program.initialModes().c_lflag);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramDescriptors, ::testing::ValuesIn(kPrograms), caseName<ProgramCase>);

// How often the process has been switched out so far, willingly or not: every system call that waits
// or is preempted shows here. The numbers of the main thread, the only one.
long contextSwitches(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    long total = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        long count = 0;
        if (fields >> name >> count && name.find("ctxt_switches:") != std::string::npos) total += count;
    }
    return total;
}

// Whether the process waits in poll now (from /proc: the system call it is blocked in).
bool blockedInPoll(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return in >> number && (number == SYS_poll || number == SYS_ppoll);
}

// The Guide idle at its first prompt for two seconds: no system call, no wake-up at all, until a key.
TEST(IdleProgram, MakesNoSystemCallUntilAKey) {
    PtySession guide({kGuide});
    ASSERT_TRUE(guide.waitFor(utf8("2.中文"), kWholeRunMs));
    ASSERT_TRUE(guide.waitForModes([](const termios& modes) { return (modes.c_lflag & ICANON) == 0; }));
    // Settled in its wait for the first key: blocked in poll.
    const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!blockedInPoll(guide.pid()) && Clock::now() < settle) std::this_thread::yield();
    ASSERT_TRUE(blockedInPoll(guide.pid()));
    const long before = contextSwitches(guide.pid());
    // Two seconds in which nothing is typed and nothing may be written.
    EXPECT_FALSE(guide.waitFor("\x01never", 2000));
    EXPECT_EQ(contextSwitches(guide.pid()), before);
    guide.type("2\r");
    EXPECT_TRUE(guide.waitFor(utf8("功能菜单"), kTimeoutMs, guide.output().size()));
}

}  // namespace
}  // namespace quorvale::pty
