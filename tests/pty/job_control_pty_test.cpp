// Job control and every way out, under an interactive bash on a pty: Ctrl+Z and fg, programs run on this
// terminal as jobs of their own, a reader of the output that goes away, input that is no terminal, start routes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../text_match.h"
#include "../utf8_text.h"
#include "case_name.h"
#include "pty_session.h"

namespace quorvale::pty {
namespace {

namespace fs = std::filesystem;
using quorvale::testing::hasText;
using quorvale::testing::lacksText;
using quorvale::testing::utf8;

const std::string kProbe = utf8(QUORVALE_PROBE_PATH);
const std::string kShell = utf8(QUORVALE_SHELL_PATH);
const std::string kGuide = utf8(QUORVALE_GUIDE_PATH);
const std::string kStory = utf8(QUORVALE_STORY_PATH);
const std::string kLauncher = utf8(QUORVALE_LAUNCHER_PATH);

constexpr int kShellMs = 30000;  // the Shell's opening and loading take some seconds

const std::string kResetColours = "\033[0m";
const std::string kShowCursor = "\033[?25h";
const std::string kHideCursor = "\033[?25l";
const std::string kPushTitle = "\033[22;0t";
const std::string kPopTitle = "\033[23;0t";
const std::string kClearForStart = "\033[H\033[2J\033[3J";
const std::string kOkCancelButtons = utf8("[确定] [取消]");
const std::string kShellPrompt = utf8("我下一步要(填入指令):");
// A returning user's data compression code, typed ahead of the Shell's opening.
const std::string kReturningUserKeys = "B\rTom 1 2 0 0 5 1 1 0 1\r";
const std::string kCodeLine = utf8("数据压缩码:Tom 1 2 0 0 0 1 1 0 1");  // the score starts at 0 in every run

// True when `later` occurs in `text` before `end` and after the last `earlier` there (or `earlier` is absent).
bool lastIsAfter(const std::string& text, std::size_t end, const std::string& later, const std::string& earlier) {
    const std::string part = text.substr(0, end);
    const std::size_t laterAt = part.rfind(later);
    const std::size_t earlierAt = part.rfind(earlier);
    return laterAt != std::string::npos && (earlierAt == std::string::npos || laterAt > earlierAt);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The probe reads keys (no echo, no line discipline) with Enter as a line end: not readline's modes, which
// take Enter as it comes.
bool probeReadsKeys(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO)) == 0 && (modes.c_iflag & ICRNL) != 0;
}

// An interactive bash (job control on) on a pty, in a folder of its own; the programs it starts get SIGPIPE
// at its default, as from a login shell.
class InteractiveBash : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_DFL);
        std::string pattern = (fs::temp_directory_path() / "quorvale-jobs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // bash, or another interactive shell with job control (dash -i) given by its command line.
    void startBash(const Environment& environment = {},
                   const std::vector<std::string>& shell = {"/bin/bash", "--norc", "--noprofile", "-i"}) {
        Environment variables = environment;
        variables["PS1"] = "$ ";
        variables["HISTFILE"] = "/dev/null";
        bash_ = std::make_unique<PtySession>(shell, variables, dir_.string());
        ASSERT_TRUE(bash_->waitFor("$ "));
    }

    // Types the command line; the output from here on is what it shows.
    void run(const std::string& commandLine) {
        mark();
        bash_->type(commandLine + "\r");
    }

    void mark() { from_ = bash_->output().size(); }

    // Waits for the text after the mark.
    ::testing::AssertionResult waitAfterMark(const std::string& text, int timeoutMs = kTimeoutMs) {
        bash_->waitFor(text, timeoutMs, from_);
        return hasText(bash_->output(), text, from_);
    }

    // Ctrl+Z, then what the terminal received up to bash's report of the stop.
    std::size_t stopWithCtrlZ() {
        mark();
        bash_->type("\x1a");
        EXPECT_TRUE(waitAfterMark("Stopped"));
        return bash_->output().find("Stopped", from_);
    }

    // Ctrl+Z, then bg, each answered by the shell's prompt.
    void stopThenBg() {
        stopWithCtrlZ();
        ASSERT_TRUE(waitAfterMark("$ "));
        run("bg");
        ASSERT_TRUE(waitAfterMark("$ "));
    }

    // A job of the shell's holds the terminal's foreground and reads its keys.
    bool jobReadsKeys() const {
        const pid_t foreground = tcgetpgrp(bash_->terminal());
        return probeReadsKeys(bash_->modes()) && foreground != bash_->pid() && foreground != -1;
    }
    bool waitUntilJobReadsKeys(int timeoutMs = kTimeoutMs) {
        return bash_->waitForModes([this](const termios&) { return jobReadsKeys(); }, timeoutMs);
    }

    // With the Guide at its language choice in the background: a command typed runs, the shell keeping the
    // terminal; one fg brings the Guide back reading its keys, and the choice goes on.
    void commandAtTheShellThenFgBringsTheGuideBack() {
        run("echo typed at the shell");
        EXPECT_TRUE(waitAfterMark("typed at the shell\r\n"));
        EXPECT_TRUE(waitAfterMark("$ "));
        EXPECT_EQ(tcgetpgrp(bash_->terminal()), bash_->pid());
        run("fg");
        ASSERT_TRUE(waitUntilJobReadsKeys()) << bash_->output();
        bash_->type("2\r");
        EXPECT_TRUE(waitAfterMark(utf8("功能菜单")));
    }

    // The Shell started by the command line, as a returning user, up to its Welcome box, answered: keys
    // typed once the box shows answer it (those typed before it are kept before it is drawn).
    void runShellPastWelcome(const std::string& commandLine) {
        run(commandLine);
        bash_->type(kReturningUserKeys);
        ASSERT_TRUE(waitAfterMark(utf8("[确定]"), kShellMs));
        mark();
        bash_->type("\r");
        ASSERT_TRUE(waitAfterMark("\033[J\0338\033[?25h"));
    }

    void makeExecutable(const fs::path& path, const std::string& script) {
        std::ofstream(path) << "#!/bin/sh\n" << script;
        fs::permissions(path, fs::perms::owner_all);
    }

    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

    fs::path dir_;
    std::unique_ptr<PtySession> bash_;
    std::size_t from_ = 0;
};

// Ctrl+Z puts the terminal back as at exit; fg draws the live read or box again, which goes on.
struct StopCase {
    const char* name;
    const char* scene;
    const char* typed;      // typed before the stop
    std::string shown;      // what is on screen before the stop
    std::string redrawn;    // what fg draws again
    const char* finish;     // typed after fg
    const char* finished;   // what the program then shows
    const char* setColour;  // the colour sequence the scene set; empty for none
    const char* setTitle;   // the title sequence the scene set; empty for none
};

class StopAndGoOn : public InteractiveBash, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopAndGoOn, CtrlZRestoresTheTerminalAndFgDrawsTheLiveReadAgain) {
    const StopCase& c = GetParam();
    startBash();
    run("'" + kProbe + "' " + c.scene);
    ASSERT_TRUE(waitAfterMark(c.shown));
    bash_->type(c.typed);
    ASSERT_TRUE(waitAfterMark(c.shown + c.typed));

    const std::size_t stopped = stopWithCtrlZ();
    const std::string& output = bash_->output();
    EXPECT_TRUE(lastIsAfter(output, stopped, kResetColours, std::string("\033[") + "30;47m")) << output;
    EXPECT_TRUE(lastIsAfter(output, stopped, kShowCursor, kHideCursor)) << output;
    if (*c.setTitle != '\0') {
        EXPECT_TRUE(lastIsAfter(output, stopped, kPopTitle, kPushTitle)) << output;
    }

    run("fg");
    EXPECT_TRUE(waitAfterMark(c.redrawn));
    if (*c.setColour != '\0') {
        EXPECT_TRUE(hasText(output, c.setColour, from_));
    }
    if (*c.setTitle != '\0') {
        EXPECT_TRUE(hasText(output, kPushTitle + c.setTitle, from_));
    }
    bash_->type(c.finish);
    EXPECT_TRUE(waitAfterMark(c.finished));
    EXPECT_TRUE(waitAfterMark("$ "));
}

INSTANTIATE_TEST_SUITE_P(Reads, StopAndGoOn,
                         ::testing::Values(StopCase{"LineRead", "prompt", "ab", "name:", "\r\033[Jname:ab", "\x15K\r",
                                                    "hex:4B\r\n", "\033[30;47m", "\033]2;T\a"},
                                           StopCase{"Box", "box", "", utf8("[确定] [取消]"), utf8("[确定] [取消]"), "y",
                                                    "answer:OK\r\n", "", ""}),
                         caseName<StopCase>);

// Stopped in the middle of a row while no read is live: after fg the row written so far is drawn again on
// the fresh line below bash's, and the output goes on after it.
TEST_F(InteractiveBash, OutputResumedMidRowGoesOnFromTheRowDrawnAgain) {
    startBash();
    run("'" + kProbe + "' half-row-then-wait 4000");
    ASSERT_TRUE(waitAfterMark("half a row"));
    stopWithCtrlZ();
    ASSERT_TRUE(waitAfterMark("$ "));
    run("fg");
    EXPECT_TRUE(waitAfterMark("\r\033[2Khalf a row and the rest\r\n", 10000));
}

// The Shell at its prompt, a half-typed line: after Ctrl+Z and fg the prompt row and the text are back,
// and the line goes on being edited.
TEST_F(InteractiveBash, ShellPromptAndTypedTextComeBackAfterFg) {
    startBash();
    runShellPastWelcome("'" + kShell + "'");
    ASSERT_TRUE(waitAfterMark(kShellPrompt, kShellMs));
    bash_->type("xy");
    ASSERT_TRUE(waitAfterMark(kShellPrompt + "xy"));
    const std::size_t stopped = stopWithCtrlZ();
    EXPECT_TRUE(lastIsAfter(bash_->output(), stopped, kPopTitle, kPushTitle)) << bash_->output();

    run("fg");
    EXPECT_TRUE(waitAfterMark("\r\033[J" + kShellPrompt + "xy"));
    bash_->type("\x15K\r");
    EXPECT_TRUE(waitAfterMark(utf8("----------信息----------")));
    bash_->type("x\x04");
    EXPECT_TRUE(waitAfterMark(kCodeLine));
}

// Ctrl+C while the Guide runs in place under `Quorvale | tee log` reaches only the Guide: tee and the Shell
// go on, and the Shell's end keeps its profile in the log.
TEST_F(InteractiveBash, CtrlCInAProgramRunInPlaceSparesThePipeline) {
    startBash();
    runShellPastWelcome("'" + kShell + "' | tee log; echo \"status ${PIPESTATUS[*]}\"");
    ASSERT_TRUE(waitAfterMark(kShellPrompt, kShellMs));
    mark();
    bash_->type("N\r");
    ASSERT_TRUE(waitAfterMark(utf8("2.中文")));
    EXPECT_TRUE(hasText(bash_->output(), kClearForStart, from_));
    bash_->type("\x03");
    ASSERT_TRUE(waitAfterMark(kShellPrompt));
    bash_->type("\x04");
    EXPECT_TRUE(waitAfterMark("status 0 0\r\n"));
    EXPECT_TRUE(hasText(readFile(dir_ / "log"), kCodeLine));
}

// A reader that leaves after the menu header: the next write brings the code line to the terminal, and
// the Shell ends as SIGPIPE ends it.
TEST_F(InteractiveBash, ReaderGoneAfterTheHeaderBringsTheCodeLineToTheTerminal) {
    startBash();
    runShellPastWelcome("'" + kShell + "' | grep -m1 " + utf8("国内网站") +
                        " >/dev/null; echo \"status ${PIPESTATUS[*]}\"");
    bash_->type("K\r");
    EXPECT_TRUE(waitAfterMark(kCodeLine + "\r\n" + utf8("数据压缩码可帮助你下次恢复数据,请保存好\r\n"), kShellMs));
    EXPECT_TRUE(waitAfterMark("status 141 0\r\n"));
}

// A write that fails loses the output: one line on stderr names the failure, and the status is not 0. Here
// each program's first write fails (a full device; a file under a size limit of 0, with SIGXFSZ ignored so
// the write fails with EFBIG), before the Shell has a profile: no code line.
struct LostOutputCase {
    const char* name;
    const std::string& program;
    const char* programName;
};

class RefusedWrite : public InteractiveBash, public ::testing::WithParamInterface<LostOutputCase> {};

TEST_P(RefusedWrite, IsNamedOnStderrAndEndsWithAStatusNotZero) {
    const LostOutputCase& c = GetParam();
    startBash();
    const struct {
        std::string commandLine;
        const char* reason;
    } writes[] = {
        {"'" + c.program + "' > /dev/full", "No space left on device"},
        {"(trap '' XFSZ; ulimit -f 0; exec '" + c.program + "' > out.txt)", "File too large"},
    };
    for (const auto& write : writes) {
        run(write.commandLine + "; echo \"status $?\"");
        EXPECT_TRUE(waitAfterMark(std::string(c.programName) + utf8(": 写入失败: ") + write.reason + "\r\n"));
        EXPECT_TRUE(waitAfterMark("status 1\r\n"));
        EXPECT_TRUE(lacksText(bash_->output().substr(from_), utf8("数据压缩码")));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RefusedWrite,
                         ::testing::Values(LostOutputCase{"Shell", kShell, "Quorvale"},
                                           LostOutputCase{"Guide", kGuide, "QuorvaleHalcyra"},
                                           LostOutputCase{"Story", kStory, "Tarrowby"},
                                           LostOutputCase{"Launcher", kLauncher, "VossmereLauncher"}),
                         caseName<LostOutputCase>);

// A file that reaches its size limit once the profile is whole (1 KiB: past the opening, within the second
// menu header, after the help page's box): the code line and its note come to the terminal, the failure is
// named, the status is not 0. SIGXFSZ is ignored, so the write fails with EFBIG instead of the signal ending
// the program.
TEST_F(InteractiveBash, FileAtItsSizeLimitBringsTheCodeLineToTheTerminal) {
    startBash();
    runShellPastWelcome("(trap '' XFSZ; ulimit -f 1; exec '" + kShell + "' > out.txt); echo \"status $?\"");
    bash_->type("C\r");
    ASSERT_TRUE(waitAfterMark(utf8("后续尽情期待")));
    mark();
    bash_->type("\r");
    EXPECT_TRUE(waitAfterMark(kCodeLine + "\r\n" + utf8("数据压缩码可帮助你下次恢复数据,请保存好\r\n"), kShellMs));
    EXPECT_TRUE(waitAfterMark(utf8("Quorvale: 写入失败: File too large\r\n")));
    EXPECT_TRUE(waitAfterMark("status 1\r\n"));
}

// With SIGPIPE ignored by whoever started it, the program still ends when its reader is gone.
TEST_F(InteractiveBash, IgnoredSigpipeStillEndsTheProgramWhenTheReaderIsGone) {
    startBash();
    // The reader takes one byte, lets go of the pipe and says so (quoted apart, so that the command line bash
    // shows is not taken for it); the program's next write finds it gone.
    run("trap '' PIPE; '" + kProbe + "' read | { head -c 1 >/dev/null; exec <&-; echo reader' 'gone; }; " +
        "echo \"status ${PIPESTATUS[*]}\"");
    ASSERT_TRUE(bash_->waitForModes(probeReadsKeys));
    bash_->type("a\r");
    ASSERT_TRUE(waitAfterMark("reader gone\r\n"));
    bash_->type("a\r");
    EXPECT_TRUE(waitAfterMark("status 141 0\r\n"));
}

// Standard input from a pipe, output on the terminal: every end puts colours, cursor and title back.
struct InputCase {
    const char* name;
    const char* waitMs;  // the scene's wait before it ends by itself
    const char* keys;    // typed during the wait; empty for none
};

class InputNotATerminal : public InteractiveBash, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputNotATerminal, EveryEndRestoresColoursAndTitle) {
    const InputCase& c = GetParam();
    startBash();
    run("printf 'x\\n' | '" + kProbe + "' colours-then-wait " + c.waitMs);
    ASSERT_TRUE(waitAfterMark("ready"));
    bash_->type(c.keys);
    // bash's next prompt: the program has ended.
    ASSERT_TRUE(waitAfterMark("$ "));
    const std::string& output = bash_->output();
    const std::size_t end = output.find("$ ", from_);
    EXPECT_TRUE(lastIsAfter(output, end, kResetColours, "\033[97;44m")) << output;
    EXPECT_TRUE(lastIsAfter(output, end, kPopTitle, kPushTitle)) << output;
}

INSTANTIATE_TEST_SUITE_P(Ends, InputNotATerminal,
                         ::testing::Values(InputCase{"ByItself", "0", ""}, InputCase{"ByCtrlC", "20000", "\x03"}),
                         caseName<InputCase>);

// A program of the suite started beside the probe: the sibling "Quorvale" reads a line. Run in place, it
// is a job of its own: Ctrl+C reaches only it, and a stop of it stops the whole pipeline until fg.
class RunInPlace : public InteractiveBash {
protected:
    void SetUp() override {
        InteractiveBash::SetUp();
        fs::copy_file(kProbe, dir_ / "probe");
        makeExecutable(dir_ / "Quorvale", "printf 'sibling\\n'; read line; printf 'got %s\\n' \"$line\"\n");
    }
};

TEST_F(RunInPlace, CtrlCReachesOnlyTheProgramNotTheCallersPipeline) {
    startBash();
    run("./probe start-then-go-on Quorvale.exe | tee log; echo \"status ${PIPESTATUS[*]}\"");
    ASSERT_TRUE(waitAfterMark("sibling\r\n"));
    bash_->type("\x03");
    EXPECT_TRUE(waitAfterMark("status 0 0\r\n"));
    EXPECT_EQ(readFile(dir_ / "log"), "sibling\nback\n");
}

TEST_F(RunInPlace, CtrlZInTheProgramStopsTheJobAndFgGoesOnWithIt) {
    startBash();
    run("./probe start-then-go-on Quorvale.exe | tee log");
    ASSERT_TRUE(waitAfterMark("sibling\r\n"));
    stopWithCtrlZ();
    run("fg");
    // Typed once bash has given the job the terminal with its modes (a line read, with echo, Enter taken as
    // a line end): bash passes through modes of its own (readline's, without ICRNL) on the way, and the
    // stopped job's modes are still there before it. bash names the job once it has read the fg.
    ASSERT_TRUE(waitAfterMark("./probe start-then-go-on Quorvale.exe | tee log\r\n"));
    ASSERT_TRUE(bash_->waitForModes([](const termios& modes) {
        return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) && (modes.c_iflag & ICRNL) != 0;
    }));
    bash_->type("hi\r");
    EXPECT_TRUE(waitAfterMark("back\r\n"));
    run("echo \"status $?\"");
    EXPECT_TRUE(waitAfterMark("status 0\r\n"));
    EXPECT_EQ(readFile(dir_ / "log"), "sibling\ngot hi\nback\n");
}

// The Guide run in place, stopped with Ctrl+Z and sent on with bg: the user's shell keeps the terminal and
// runs what is typed there; one fg brings the Guide back in the foreground, its read going on.
struct UserShellCase {
    const char* name;
    std::vector<std::string> command;
};

const UserShellCase kUserShells[] = {{"Bash", {"/bin/bash", "--norc", "--noprofile", "-i"}},
                                     {"Dash", {"/bin/dash", "-i"}}};

class BgWhileRunningInPlace : public RunInPlace, public ::testing::WithParamInterface<UserShellCase> {};

TEST_P(BgWhileRunningInPlace, TheUsersShellKeepsTheTerminalAndOneFgBringsTheProgramBack) {
    fs::remove(dir_ / "Quorvale");
    fs::create_symlink(kGuide, dir_ / "Quorvale");
    startBash({}, GetParam().command);
    run("./probe start-then-go-on Quorvale.exe");
    ASSERT_TRUE(waitAfterMark(utf8("2.中文")));
    // The Guide's own group in the foreground, reading its keys.
    ASSERT_TRUE(waitUntilJobReadsKeys()) << bash_->output();
    // fg at once, the Guide never having read in the background.
    stopThenBg();
    run("fg");
    ASSERT_TRUE(waitUntilJobReadsKeys()) << bash_->output();
    stopThenBg();
    commandAtTheShellThenFgBringsTheGuideBack();
    bash_->type("\x03");
    EXPECT_TRUE(waitAfterMark("back\r\n"));
}

INSTANTIATE_TEST_SUITE_P(UserShells, BgWhileRunningInPlace, ::testing::ValuesIn(kUserShells), caseName<UserShellCase>);

// The program itself (no caller between) sent on with bg while it waits for a key: it stops at that read,
// as a read in the background does, and the user's shell keeps the terminal; one fg brings it back reading
// its keys.
class BgWhileWaitingForAKey : public InteractiveBash, public ::testing::WithParamInterface<UserShellCase> {};

TEST_P(BgWhileWaitingForAKey, StopsAtItsReadAndOneFgBringsItBack) {
    startBash({}, GetParam().command);
    run(quoted(kGuide));
    ASSERT_TRUE(waitAfterMark(utf8("2.中文")));
    ASSERT_TRUE(waitUntilJobReadsKeys()) << bash_->output();
    const pid_t guide = tcgetpgrp(bash_->terminal());
    stopThenBg();
    EXPECT_TRUE(bash_->waitUntilStopped(guide));
    commandAtTheShellThenFgBringsTheGuideBack();
    bash_->type("\x03");
    EXPECT_TRUE(waitAfterMark("$ "));
}

INSTANTIATE_TEST_SUITE_P(UserShells, BgWhileWaitingForAKey, ::testing::ValuesIn(kUserShells), caseName<UserShellCase>);

// The Shell at its prompt runs the Guide (N) or the Story (P, A) in place; Ctrl+Z, bg: bash keeps the
// terminal and runs what is typed; one fg gives the terminal to the program run in place, whose keys then
// work; ended with Ctrl+C, it leaves the Shell at its prompt.
struct InPlaceCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> keysThenShown;  // from the Shell's prompt to the program
};

class ShellRunsInPlace : public InteractiveBash, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(ShellRunsInPlace, BgLeavesTheTerminalToTheUsersShellAndOneFgBringsTheProgramBack) {
    startBash();
    runShellPastWelcome("'" + kShell + "'");
    ASSERT_TRUE(waitAfterMark(kShellPrompt, kShellMs));
    const pid_t shellGroup = tcgetpgrp(bash_->terminal());
    for (const auto& [keys, shown] : GetParam().keysThenShown) {
        mark();
        bash_->type(keys);
        ASSERT_TRUE(waitAfterMark(shown, kShellMs));
    }
    const auto programHasTheTerminal = [&](const termios&) {
        return jobReadsKeys() && tcgetpgrp(bash_->terminal()) != shellGroup;
    };
    ASSERT_TRUE(bash_->waitForModes(programHasTheTerminal));
    stopThenBg();
    run("echo typed at the shell");
    EXPECT_TRUE(waitAfterMark("typed at the shell\r\n"));
    EXPECT_EQ(tcgetpgrp(bash_->terminal()), bash_->pid());
    run("fg");
    EXPECT_TRUE(bash_->waitForModes(programHasTheTerminal, kShellMs)) << bash_->output();
    bash_->type("\x03");
    EXPECT_TRUE(waitAfterMark(kShellPrompt, kShellMs));
    bash_->type("\x04");
    EXPECT_TRUE(waitAfterMark(kCodeLine));
}

INSTANTIATE_TEST_SUITE_P(Programs, ShellRunsInPlace,
                         ::testing::Values(InPlaceCase{"Guide", {{"N\r", utf8("2.中文")}}},
                                           InPlaceCase{"Story", {{"P\r", "A.Game Center"}, {"A\r", kClearForStart}}}),
                         caseName<InPlaceCase>);

// Keys kept by the caller (typed during a wait, kept when a box appeared) reach the program that takes the
// terminal over, before what is typed later: after a handover and when the caller goes on.
TEST_F(RunInPlace, KeptKeysReachTheNextProgramInOrder) {
    makeExecutable(dir_ / "Quorvale", "exec \"$(dirname \"$0\")/probe\" read\n");
    for (const char* scene : {"kept-then-start-then-end", "kept-then-start-then-go-on"}) {
        SCOPED_TRACE(scene);
        startBash();
        run(std::string("./probe ") + scene + " Quorvale.exe");
        ASSERT_TRUE(waitAfterMark("ready\r\n"));
        bash_->type("ab");
        // Shown, the box answers the next key: what was typed before it is kept before it is drawn.
        ASSERT_TRUE(waitAfterMark(utf8("[确定]")));
        bash_->type("\r");
        ASSERT_TRUE(waitAfterMark(kClearForStart + "ab"));
        bash_->type("c\r\x04");
        EXPECT_TRUE(waitAfterMark("hex:616263\r\neof\r\n"));
        EXPECT_TRUE(waitAfterMark("$ "));
    }
}

// Start routes that fail pass to the next: a stale tmux (its command exits 1) or a display without a
// terminal program both lead to the Shell running here, on a cleared screen; Ctrl+C ends only it.
struct RouteCase {
    const char* name;
    Environment environment;
    const char* tmuxStub;  // the script of the tmux found in PATH; null for none
};

class StartRoutes : public RunInPlace, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(StartRoutes, FailingRoutePassesToThisTerminal) {
    const RouteCase& c = GetParam();
    fs::remove(dir_ / "Quorvale");
    fs::create_symlink(kShell, dir_ / "Quorvale");
    fs::create_directory(dir_ / "stubs");
    if (c.tmuxStub != nullptr) makeExecutable(dir_ / "stubs" / "tmux", c.tmuxStub);
    Environment environment = c.environment;
    environment["PATH"] = (dir_ / "stubs").string() + ":/usr/bin:/bin";
    startBash(environment);
    run("./probe start-then-go-on Quorvale.exe");
    ASSERT_TRUE(waitAfterMark(kClearForStart));
    mark();
    ASSERT_TRUE(waitAfterMark(utf8("A.我是新用户"), kShellMs));
    bash_->type("\x03");
    EXPECT_TRUE(waitAfterMark("back\r\n"));
    EXPECT_TRUE(lacksText(bash_->output(), utf8("无法")));
}

INSTANTIATE_TEST_SUITE_P(Routes, StartRoutes,
                         ::testing::Values(RouteCase{"StaleTmux",
                                                     {{"TMUX", "/tmp/quorvale-gone/default,1,0"}},
                                                     "echo 'no server running' >&2; exit 1\n"},
                                           RouteCase{"DisplayWithoutTerminalProgram", {{"DISPLAY", ":0"}}, nullptr}),
                         caseName<RouteCase>);

// Every route failing (and no terminal for the keys): the box names each route's failure.
TEST_F(RunInPlace, EveryRouteFailingIsReportedRouteByRoute) {
    fs::create_directory(dir_ / "stubs");
    makeExecutable(dir_ / "stubs" / "tmux", "exit 1\n");
    makeExecutable(dir_ / "stubs" / "x-terminal-emulator", "exit 2\n");
    const PipeRun run =
        runWithPipes({"/usr/bin/env", "TMUX=/tmp/quorvale-gone/default,1,0", "DISPLAY=:0",
                      "PATH=" + (dir_ / "stubs").string(), (dir_ / "probe").string(), "start", "Quorvale.exe"},
                     "");
    EXPECT_TRUE(hasText(run.output, utf8("无法启动:\nQuorvale.exe\ntmux:退出码 1\nx-terminal-emulator:退出码 2\n")));
}

}  // namespace
}  // namespace quorvale::pty
