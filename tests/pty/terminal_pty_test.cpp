// The terminal backend on a pseudo-terminal: transcoding, raw keys, boxes, restoring, and "start" through stub helpers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../text_match.h"
#include "../utf8_text.h"
#include "case_name.h"
#include "pty_session.h"

namespace quorvale::pty {
namespace {

namespace fs = std::filesystem;
using quorvale::testing::hasText;
using quorvale::testing::kEmoji;
using quorvale::testing::lacksText;
using quorvale::testing::utf8;

// The probe's path as the file system spells it (UTF-8), not as a GBK literal.
const std::string kProbe = utf8(QUORVALE_PROBE_PATH);
const std::string kLauncher = utf8(QUORVALE_LAUNCHER_PATH);
const std::string kGuide = utf8(QUORVALE_GUIDE_PATH);
const std::string kShell = utf8(QUORVALE_SHELL_PATH);

// What the terminal shows of the reset at the end: terminal colours, cursor shown.
const std::string kResetScreen = "\033[0m\033[?25h";
const std::string kPopTitle = "\033[23;0t";

// The clear a program started on this terminal begins with: home, screen, scrollback.
const std::string kClearForStart = "\033[H\033[2J\033[3J";

bool rawMode(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }

bool echoOff(const termios& modes) { return (modes.c_lflag & ECHO) == 0; }

bool lineMode(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

// What a box shows once it is wholly drawn and waits for its keys.
const std::string kOkCancelButtons = utf8("[确定] [取消]");
const std::string kOkButton = utf8("[确定]");

// Runs argv with standard output sent to the file (standard input stays the terminal).
std::vector<std::string> withOutputTo(const std::string& file, const std::vector<std::string>& argv) {
    std::vector<std::string> command = {"/bin/sh", "-c", "out=$1; shift; exec \"$@\" > \"$out\"", "sh", file};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

// Runs argv with the bytes as its standard input (a pipe) and the terminal as its output.
std::vector<std::string> withInputFrom(const std::string& printfFormat, const std::vector<std::string>& argv) {
    std::vector<std::string> command = {"/bin/sh", "-c", "format=$1; shift; printf \"$format\" | exec \"$@\"", "sh",
                                        printfFormat};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The modes a program must leave behind as it found them.
void expectModesRestored(const PtySession& probe) {
    const termios now = probe.modes();
    const termios& before = probe.initialModes();
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_NE(now.c_lflag & ICANON, 0u);
    EXPECT_NE(now.c_lflag & ECHO, 0u);
    EXPECT_EQ(now.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(now.c_cc[VTIME], before.c_cc[VTIME]);
}

TEST(TerminalOutput, GbkTextArrivesAsUtf8WithASplitCharacterJoinedAndABadByteAsQuestionMark) {
    PtySession probe({kProbe, "write"});
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_EQ(probe.output(), utf8("中文输出字?\r\nend\r\n"));
}

TEST(TerminalInput, Utf8TypedArrivesAsGbkWordByWordUntilCtrlD) {
    PtySession probe({kProbe, "read"});
    probe.type(utf8("中文 abc\n"));
    EXPECT_TRUE(probe.waitFor("hex:D6D0CEC4\r\nhex:616263\r\n"));
    probe.type("a" + std::string(kEmoji) + "b\n");
    EXPECT_TRUE(probe.waitFor("hex:613F62\r\n"));
    probe.type("\x04");
    EXPECT_TRUE(probe.waitFor("eof\r\n"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

// Each wait counts from where the one before it ended, so waits in a row add up in full.
TEST(TerminalPacing, WaitsInARowAddUp) {
    PtySession probe({kProbe, "wait-twice"});
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    const std::string& output = probe.output();
    ASSERT_TRUE(hasText(output, "waited:"));
    const std::size_t waited = output.find("waited:");
    EXPECT_GE(std::stoi(output.substr(waited + 7)), 200) << output;
}

TEST(TerminalPause, OneKeyWithoutEnterEndsTheWait) {
    PtySession probe({kProbe, "pause"});
    ASSERT_TRUE(probe.waitFor(utf8("请按任意键继续. . .")));
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type("x");
    EXPECT_TRUE(probe.waitFor("after-pause\r\n"));
    probe.type("abc\n\x04");
    EXPECT_TRUE(probe.waitFor("abc\r\nhex:616263\r\neof"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    expectModesRestored(probe);
}

TEST(TerminalPause, KeysTypedAfterTheKeyStayForTheNextRead) {
    PtySession probe({kProbe, "pause"});
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type("xabc def\n");
    EXPECT_TRUE(probe.waitFor("after-pause\r\nabc def\r\nhex:616263\r\nhex:646566\r\n"));
    probe.type("\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

struct BoxCase {
    const char* name;
    const char* scene;
    std::string keys;
    int answer;
};

class TerminalBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TerminalBox, AnswersByKey) {
    const BoxCase& c = GetParam();
    PtySession probe({kProbe, c.scene});
    ASSERT_TRUE(probe.waitFor(kOkButton));
    probe.type(c.keys);
    EXPECT_EQ(exitCode(probe.waitExit()), c.answer);
    EXPECT_TRUE(hasText(probe.output(), c.answer == 1 ? "answer:OK" : "answer:Cancel"));
    expectModesRestored(probe);
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalBox,
                         ::testing::Values(BoxCase{"EnterIsOk", "box", "\r", 1}, BoxCase{"YIsOk", "box", "y", 1},
                                           BoxCase{"EscIsCancel", "box", "\x1b", 2},
                                           BoxCase{"NIsCancel", "box", "n", 2},
                                           BoxCase{"OtherKeysAndAnArrowAreIgnored", "box", "q\x1b[A\r", 1},
                                           BoxCase{"ChineseCharacterIsIgnored", "box", utf8("中n"), 2},
                                           BoxCase{"OkOnlyTakesEscAsOk", "box-ok", "\x1b", 1}),
                         caseName<BoxCase>);

TEST(TerminalBoxDrawing, FrameWithCaptionTextAndButtonsIsDrawnThenErased) {
    PtySession probe({kProbe, "box"});
    ASSERT_TRUE(probe.waitFor(utf8("\033[7m[确定]\033[27m")));  // drawn last: OK in focus
    const std::string drawn = probe.output();
    for (const std::string& part :
         {utf8("+- 标题 -"), utf8("|  (?) 第一行"), utf8("|      第二行"), utf8("[确定] [取消]")}) {
        EXPECT_TRUE(hasText(drawn, part));
    }
    probe.type("\r");
    EXPECT_EQ(exitCode(probe.waitExit()), 1);
    // Back to the saved cursor, everything below erased, the cursor shown again; then the program goes on.
    const std::string rest = probe.output().substr(drawn.size());
    EXPECT_EQ(rest.rfind("\0338\r\033[J\0338\033[?25h", 0), 0u) << rest;
    EXPECT_TRUE(hasText(rest, "answer:OK"));
}

TEST(TerminalBoxDrawing, TerminalGoneWhileWaitingCountsAsCancel) {
    PtySession probe({kProbe, "box-nohup"});
    ASSERT_TRUE(probe.waitFor(kOkCancelButtons));
    probe.hangUp();
    EXPECT_EQ(exitCode(probe.waitExit()), 2);
}

TEST(TerminalSecret, TypedWordIsNotShownAndALineEndFollows) {
    PtySession probe({kProbe, "secret"});
    ASSERT_TRUE(probe.waitFor("secret:"));
    ASSERT_TRUE(probe.waitForModes(echoOff));
    probe.type("hunter2\n");
    EXPECT_TRUE(probe.waitFor("secret:\r\nhex:68756E74657232\r\n"));
    EXPECT_TRUE(lacksText(probe.output(), "hunter2"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    expectModesRestored(probe);
}

TEST(TerminalCommands, ClsTitleAndColorSendTheirSequencesAndBadOnesNothing) {
    PtySession probe({kProbe, "commands"});
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    const std::string expected =
        "\033[H\033[2J\033[3J"  // cls: home, screen, scrollback
        "\033[22;0t\033]2;" +
        utf8("标题") +
        "\a"                 // title: own title kept, then set
        "\033[97;44m\033[J"  // color 1f: bright white on blue, rest of screen
        "done\r\n"
        "\033[0m\033[?25h\033[23;0t";  // at exit: colours, cursor, own title
    EXPECT_EQ(probe.output(), expected);
}

struct SignalCase {
    const char* name;
    int signal;
    bool typed;  // sent as the interrupt key on the terminal, not with kill
};

class TerminalRestore : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalRestore, SignalRestoresModesAndColoursAndEndsTheProgramBySignal) {
    const SignalCase& c = GetParam();
    // Quit and abort would leave a core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    PtySession probe({kProbe, "signal"});
    ASSERT_TRUE(probe.waitFor("ready"));
    ASSERT_TRUE(probe.waitForModes(rawMode));
    if (c.typed) {
        probe.type(c.signal == SIGINT ? "\x03" : "\x1c");
    } else {
        kill(probe.pid(), c.signal);
    }
    const int status = probe.waitExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    expectModesRestored(probe);
    EXPECT_TRUE(hasText(probe.output(), kResetScreen + kPopTitle, probe.output().find("ready")));
}

// Every signal whose default action ends the process, the real-time ones included.
INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalRestore,
    ::testing::Values(SignalCase{"CtrlC", SIGINT, true}, SignalCase{"CtrlBackslash", SIGQUIT, true},
                      SignalCase{"Term", SIGTERM, false}, SignalCase{"Hangup", SIGHUP, false},
                      SignalCase{"Abort", SIGABRT, false}, SignalCase{"User1", SIGUSR1, false},
                      SignalCase{"User2", SIGUSR2, false}, SignalCase{"Alarm", SIGALRM, false},
                      SignalCase{"VirtualAlarm", SIGVTALRM, false}, SignalCase{"Profiling", SIGPROF, false},
                      SignalCase{"Io", SIGIO, false}, SignalCase{"Power", SIGPWR, false},
                      SignalCase{"BadSystemCall", SIGSYS, false}, SignalCase{"CpuLimit", SIGXCPU, false},
                      SignalCase{"FileSizeLimit", SIGXFSZ, false}, SignalCase{"BusError", SIGBUS, false},
                      SignalCase{"Segfault", SIGSEGV, false}, SignalCase{"IllegalInstruction", SIGILL, false},
                      SignalCase{"FloatingPoint", SIGFPE, false}, SignalCase{"Trap", SIGTRAP, false},
                      SignalCase{"StackFault", SIGSTKFLT, false}, SignalCase{"FirstRealTime", SIGRTMIN, false},
                      SignalCase{"LastRealTime", SIGRTMAX, false}),
    caseName<SignalCase>);

// The Shell with its colours set (H, A, A: day mode): a signal that ends it puts the terminal back
// first, then ends it as the signal does.
class ShellEndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ShellEndedBySignal, PutsTheTerminalBackThenEndsBySignal) {
    constexpr int kShellMs = 30000;  // the opening plays in real time
    const std::string prompt = utf8("我下一步要(填入指令):");
    PtySession shell({kShell});
    shell.type("B\rTom 1 2 0 0 5 1 1 0 1\r");
    ASSERT_TRUE(shell.waitFor(kOkButton, kShellMs));
    shell.type("\r");
    ASSERT_TRUE(shell.waitFor(prompt, kShellMs));
    shell.type("H\r");
    ASSERT_TRUE(shell.waitFor(utf8("常规选项"), kShellMs));
    shell.type("A\r");
    ASSERT_TRUE(shell.waitFor(utf8("白日模式"), kShellMs));
    const std::size_t chosen = shell.output().size();
    shell.type("A\r");
    ASSERT_TRUE(shell.waitFor("\033[30;47m", kShellMs, chosen));
    kill(shell.pid(), GetParam().signal);
    const int status = shell.waitExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    expectModesRestored(shell);
    EXPECT_TRUE(hasText(shell.output(), kResetScreen + kPopTitle, chosen));
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellEndedBySignal,
                         ::testing::Values(SignalCase{"User1", SIGUSR1, false}, SignalCase{"Alarm", SIGALRM, false},
                                           SignalCase{"RealTime", SIGRTMIN + 1, false}),
                         caseName<SignalCase>);

// The system call the process is blocked in (its number, from /proc), or -1 when it is not in one.
long blockedInSystemCall(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return in >> number ? number : -1;
}

// Output stopped by Ctrl+S: a kill still ends the program at once, the terminal put back.
TEST(TerminalRestore, SignalWhileOutputIsStoppedEndsWithinASecond) {
    PtySession probe({kProbe, "signal"});
    ASSERT_TRUE(probe.waitFor("ready"));
    ASSERT_TRUE(probe.waitForModes(rawMode));
    // Ctrl+S stops the output; the key after it ends the pause, whose next prompt then waits in its write.
    probe.type("\x13x");
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (blockedInSystemCall(probe.pid()) != SYS_write && Clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(blockedInSystemCall(probe.pid()), SYS_write);
    kill(probe.pid(), SIGTERM);
    const int status = probe.waitExit(1000);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    expectModesRestored(probe);
}

TEST(TerminalRestoreAtExit, ColoursAndHiddenInputLeftInPlaceAreUndoneWhenTheProgramEnds) {
    PtySession probe({kProbe, "exit-changed"});
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    expectModesRestored(probe);
    const std::string& output = probe.output();
    ASSERT_GE(output.size(), kResetScreen.size());
    EXPECT_EQ(output.substr(output.size() - kResetScreen.size()), kResetScreen);
}

// The reader of the output (`| head`) ends first: the next write ends the program by SIGPIPE, and the
// keyboard's terminal is left as it was found.
TEST(TerminalRestoreOutputGone, ReaderOfThePipeGoneLeavesTheTerminalAsFound) {
    // The reader takes one byte, lets go of the pipe and says so; the program's next write finds it gone.
    PtySession probe({"/bin/sh", "-c", "\"$0\" read | { head -c 1 >/dev/null; exec <&-; echo reader gone; }", kProbe});
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type("a\r");
    ASSERT_TRUE(probe.waitFor("reader gone\r\n"));
    probe.type("a\r");
    EXPECT_NE(probe.waitExit(), -1);
    expectModesRestored(probe);
}

// Stopped (Ctrl+Z) and continued (fg): the shell's modes, put on meanwhile, give way to the program's.
TEST(TerminalStop, ModesAreSetAgainWhenTheProgramContinues) {
    PtySession probe({kProbe, "read"});
    ASSERT_TRUE(probe.waitForModes(rawMode));
    kill(probe.pid(), SIGSTOP);
    ASSERT_EQ(tcsetattr(probe.terminal(), TCSANOW, &probe.initialModes()), 0);
    kill(probe.pid(), SIGCONT);
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type("ab\r");
    EXPECT_TRUE(probe.waitFor("ab\r\nhex:6162\r\n")) << probe.output();
    EXPECT_EQ(probe.output(), "ab\r\nhex:6162\r\n");
    probe.type("\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    expectModesRestored(probe);
}

// Without a terminal: plain UTF-8 lines, no escape sequence, no waiting for keys; nobody is asked an
// OK/Cancel box.
struct PipeCase {
    const char* name;
    const char* scene;
    std::string input;
    std::string output;
    int exitCode;
};

class WithoutTerminal : public ::testing::TestWithParam<PipeCase> {};

TEST_P(WithoutTerminal, PlainLinesAndFallbacks) {
    const PipeCase& c = GetParam();
    const PipeRun run = runWithPipes({kProbe, c.scene}, c.input);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(exitCode(run.status), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WithoutTerminal,
    ::testing::Values(PipeCase{"Write", "write", "", utf8("中文输出字?\nend\n"), 0},
                      PipeCase{"ReadHasNoTerminalEither", "read", utf8("中文"), "hex:D6D0CEC4\neof\n", 0},
                      PipeCase{"PauseGoesOn", "pause", "abc\n",
                               utf8("请按任意键继续. . .\nafter-pause\nhex:616263\neof\n"), 0},
                      PipeCase{"BoxIsUnasked", "box", "y\n", utf8("标题\n第一行\n第二行\nanswer:unasked\n"), 0},
                      PipeCase{"OkBoxIsOk", "box-ok", "", utf8("标题\n第一行\n第二行\nanswer:OK\n"), 1},
                      PipeCase{"CommandsSendNothing", "commands", "", "done\n", 0}),
    caseName<PipeCase>);

// With no terminal to ask, the box that says why a start failed is written as lines.
TEST(WithoutTerminalStart, FailureIsWrittenAsTheBoxLines) {
    const PipeRun run = runWithPipes({kProbe, "start", "Tarrowby.exe"}, "");
    EXPECT_EQ(run.output, utf8("无法打开\n系统找不到文件 Tarrowby.exe。\nno-children\n"));
    EXPECT_EQ(exitCode(run.status), 0);
}

// "start" through stub helpers: each stub records its arguments, one per line, into argv.txt.
struct StartCase {
    const char* name;
    const char* target;
    Environment environment;             // TMUX, DISPLAY
    const char* stub;                    // helper found in PATH; null for none
    const char* file;                    // made beside the probe (sibling program or document); null for none
    std::vector<std::string> arguments;  // what the stub must receive; "{dir}" stands for the probe's folder
    std::string boxText;                 // the line of the box that says why it cannot be opened; empty for none
};

class TerminalStart : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvale-pty-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "stubs");
        fs::copy_file(kProbe, dir_ / "probe");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void makeExecutable(const fs::path& path, const std::string& script) {
        std::ofstream(path) << script;
        fs::permissions(path, fs::perms::owner_all);
    }

    // Waits for the stub's record; empty when it never came.
    std::vector<std::string> recordedArguments() {
        const fs::path record = dir_ / "argv.txt";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

TEST_P(TerminalStart, ReachesTheHelperWithoutAShellAndLeavesNoChild) {
    const StartCase& c = GetParam();
    if (c.stub != nullptr) {
        makeExecutable(dir_ / "stubs" / c.stub, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir_ / "argv.tmp").string() +
                                                    "'\n/bin/mv '" + (dir_ / "argv.tmp").string() + "' '" +
                                                    (dir_ / "argv.txt").string() + "'\n");
    }
    if (c.file != nullptr) makeExecutable(dir_ / c.file, "#!/bin/sh\nexit 0\n");
    Environment environment = c.environment;
    environment["PATH"] = (dir_ / "stubs").string();

    PtySession probe({(dir_ / "probe").string(), "start", c.target}, environment, dir_.string());
    if (!c.boxText.empty()) {
        // The box stays until it is answered: the program sleeps, waiting for a key.
        ASSERT_TRUE(probe.waitFor(kOkButton)) << probe.output();
        EXPECT_TRUE(hasText(probe.output(), c.boxText));
        EXPECT_TRUE(probe.waitUntilAsleep());
        EXPECT_TRUE(lacksText(probe.output(), "no-children"));
        probe.type(" ");
        EXPECT_EQ(exitCode(probe.waitExit()), 0);
        EXPECT_TRUE(hasText(probe.output(), "no-children"));
        EXPECT_FALSE(fs::exists(dir_ / "argv.txt"));
        return;
    }
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_TRUE(hasText(probe.output(), "no-children"));
    std::vector<std::string> expected;
    for (std::string argument : c.arguments) {
        if (argument.rfind("{dir}", 0) == 0) argument.replace(0, 5, dir_.string());
        expected.push_back(argument);
    }
    EXPECT_EQ(recordedArguments(), expected);
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

const char* const kShellTarget = "https://example.invalid/a;touch pwned;$(touch pwned)`touch pwned`";

INSTANTIATE_TEST_SUITE_P(Targets, TerminalStart,
                         ::testing::Values(StartCase{"SuiteProgramInTmux",
                                                     "Tarrowby.exe",
                                                     {{"TMUX", "/tmp/tmux-0/default,1,0"}},
                                                     "tmux",
                                                     "Tarrowby",
                                                     {"new-window", "{dir}/Tarrowby"},
                                                     ""},
                                           StartCase{"SuiteProgramWithDisplay",
                                                     "QuorvaleHalcyra.exe",
                                                     {{"DISPLAY", ":0"}},
                                                     "x-terminal-emulator",
                                                     "QuorvaleHalcyra",
                                                     {"-e", "{dir}/QuorvaleHalcyra"},
                                                     ""},
                                           StartCase{"Document",
                                                     "aQuillabyMusic.mp3",
                                                     {{"DISPLAY", ":0"}},
                                                     "xdg-open",
                                                     "aQuillabyMusic.mp3",
                                                     {"aQuillabyMusic.mp3"},
                                                     ""},
                                           StartCase{"ShellCharactersStayOneLiteralArgument",
                                                     kShellTarget,
                                                     {{"WAYLAND_DISPLAY", "wayland-0"}},
                                                     "xdg-open",
                                                     nullptr,
                                                     {kShellTarget},
                                                     ""},
                                           StartCase{"NoDisplayForADocument",
                                                     "aQuillabyMusic.mp3",
                                                     {},
                                                     "xdg-open",
                                                     "aQuillabyMusic.mp3",
                                                     {},
                                                     utf8("这台机器没有图形界面,没有程序可以打开它。")},
                                           StartCase{"OpenerMissing",
                                                     "aQuillabyMusic.mp3",
                                                     {{"DISPLAY", ":0"}},
                                                     nullptr,
                                                     "aQuillabyMusic.mp3",
                                                     {},
                                                     utf8("这台机器上没有可以打开它的程序(xdg-open)。")},
                                           StartCase{"SiblingMissing",
                                                     "Tarrowby.exe",
                                                     {{"TMUX", "/tmp/tmux-0/default,1,0"}},
                                                     "tmux",
                                                     nullptr,
                                                     {},
                                                     utf8("(x) 系统找不到文件 Tarrowby.exe。")},
                                           StartCase{"SiblingMissingOnAPlainTerminal",
                                                     "Tarrowby.exe",
                                                     {},
                                                     nullptr,
                                                     nullptr,
                                                     {},
                                                     utf8("系统找不到文件 Tarrowby.exe。")},
                                           StartCase{"DocumentMissing",
                                                     "aQuillabyMusic.mp3",
                                                     {{"DISPLAY", ":0"}},
                                                     "xdg-open",
                                                     nullptr,
                                                     {},
                                                     utf8("系统找不到文件 aQuillabyMusic.mp3。")}),
                         caseName<StartCase>);

TEST(TerminalKeyboard, KeysTypedDuringAWaitAreNotShownUntilThePromptThenCountOnce) {
    PtySession probe({kProbe, "read-after-wait"});
    ASSERT_TRUE(probe.waitFor("loading\r\n"));
    probe.type("Bob");
    ASSERT_TRUE(probe.waitFor("name:Bob"));
    EXPECT_EQ(probe.output().find("Bob"), probe.output().find("name:") + 5) << probe.output();
    probe.type("\r");
    EXPECT_TRUE(probe.waitFor("name:Bob\r\nhex:426F62\r\n"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    expectModesRestored(probe);
}

struct EditCase {
    const char* name;
    std::string keys;
    std::string echo;  // what the terminal shows of the line
    const char* word;  // the GBK bytes read, in hex
};

class TerminalLineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(TerminalLineEditing, TheProgramEditsTheLine) {
    const EditCase& c = GetParam();
    PtySession probe({kProbe, "read"});
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type(c.keys);
    EXPECT_TRUE(probe.waitFor(c.echo + "\r\nhex:" + c.word + "\r\n")) << probe.output();
    probe.type("\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

// One case per group of editing keys: what the terminal receives, and the word the program reads.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalLineEditing,
    ::testing::Values(
        EditCase{"BackspaceTakesAChineseCharacterWhole", utf8("中文\x7fx\r"), utf8("中文\r\033[2C\033[Jx"), "D6D078"},
        EditCase{"CtrlUTakesTheLine", "ab\x15z\r", "ab\r\033[Jz", "7A"},
        EditCase{"LeftHomeAndEndMoveTypingInserts", utf8("中文") + "\x1b[Dx\x1b[Hy\x1b[Fz\r",
                 utf8("中文\r\033[2C\033[Jx文\r\033[3C\r\033[Jy中x文\r\033[1C\r\033[6Cz"), "79D6D078CEC47A"},
        EditCase{"CtrlAAndCtrlEGoToTheEnds",
                 "bc\x01"
                 "a\x05"
                 "d\r",
                 "bc\r\033[Jabc\r\033[1C\r\033[3Cd", "61626364"},
        EditCase{"DeleteTakesTheCharacterUnderTheCursor", "abc\x1b[D\x1b[D\x1b[3~\r",
                 "abc\r\033[2C\r\033[1C\033[Jc\r\033[1C\r\033[2C", "6163"},
        EditCase{"InsertTypesOver", "abc\x1b[H\x1b[2~xy\r", "abc\r\033[Jxbc\r\033[1C\033[Jyc\r\033[2C\r\033[3C",
                 "787963"},
        EditCase{"CtrlWErasesTheWordBefore", "ab cd  \x17x\r", "ab cd  \r\033[3C\033[Jx", "6162"},
        EditCase{"UpRecallsTheLineTypedBefore", "one\r\x1b[A!\r", "one!", "6F6E6521"},
        // CSI "2J" typed as a C1 control: shown as "?", read as what the pipe reads for it.
        EditCase{"C1ControlShowsAsAQuestionMark",
                 "\xc2\x9b"
                 "2J\r",
                 "?2J", "3F324A"},
        EditCase{"OtherSequencesAndControlKeysAreIgnored", "a\x1b[1;5D\x02\x1bOPb\r", "ab", "6162"},
        EditCase{"CtrlDWithTextIsIgnored",
                 "a\x04"
                 "b\r",
                 "ab", "6162"}),
    caseName<EditCase>);

// The erase keys are the ones stty set: here werase is Ctrl+X, and Ctrl+W is then an ignored key.
TEST(TerminalLineEditing, WordEraseIsTheKeySttySet) {
    PtySession probe({"/bin/sh", "-c", "stty werase ^X && exec \"$0\" read", kProbe});
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type("ab cd\x18x\x17\r");
    EXPECT_TRUE(probe.waitFor("ab cd\r\033[3C\033[Jx\r\nhex:6162\r\nhex:78\r\n")) << probe.output();
    probe.type("\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

// Keys handed on by the program before (a C1 CSI "2J" and Enter) are shown as typed keys are: "?".
TEST(TerminalLineEditing, HandedOnC1ControlShowsAsAQuestionMark) {
    PtySession probe({kProbe, "read"}, {{"QUORVALE_TYPED_AHEAD", "c29b324a0d"}});
    EXPECT_TRUE(probe.waitFor("?2J\r\nhex:3F324A\r\n")) << probe.output();
    EXPECT_TRUE(lacksText(probe.output(), "\xc2\x9b"));
    probe.type("\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

// A terminal that does not tell its size (0x0) is erased as a dumb one: backspaces, no cursor movement.
TEST(TerminalLineEditing, SizeUnknownErasesWithBackspaces) {
    PtySession probe({"/bin/sh", "-c", "stty rows 0 cols 0 && exec \"$0\" read", kProbe});
    ASSERT_TRUE(probe.waitForModes(rawMode));
    probe.type(std::string(85, 'a') + "\x7f\r");
    std::string word;
    for (int i = 0; i < 84; ++i) word += "61";
    EXPECT_TRUE(probe.waitFor(std::string(85, 'a') + "\b \b\r\nhex:" + word + "\r\n")) << probe.output();
    EXPECT_TRUE(lacksText(probe.output(), "\033["));
    probe.type("\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

TEST(TerminalLineEditing, HiddenInputEditsWithNothingShown) {
    PtySession probe({kProbe, "secret"});
    ASSERT_TRUE(probe.waitFor("secret:"));
    probe.type("pw\x1b[Dx\x1b[3~\x1b[A\r");
    EXPECT_TRUE(probe.waitFor("secret:\r\nhex:7078\r\n")) << probe.output();
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

// The bytes of one key may come up to 200 ms apart (a slow link): an arrow split by 150 ms is the arrow,
// in a line and at a box, where a lone Esc would answer Cancel.
TEST(TerminalKeyTiming, KeySplitBy150MsReadsAsTheKey) {
    constexpr auto kGap = std::chrono::milliseconds(150);
    PtySession line({kProbe, "read"});
    ASSERT_TRUE(line.waitForModes(rawMode));
    line.type("ab\x1b");
    std::this_thread::sleep_for(kGap);
    line.type("[Dx\r");
    EXPECT_TRUE(line.waitFor("hex:617862\r\n")) << line.output();
    line.type("\x04");
    EXPECT_EQ(exitCode(line.waitExit()), 0);

    PtySession box({kProbe, "box"});
    ASSERT_TRUE(box.waitFor(kOkButton));
    box.type("\x1b");
    std::this_thread::sleep_for(kGap);
    box.type("[Cy");  // Right, then y for OK: read as Esc it would have been Cancel
    EXPECT_EQ(exitCode(box.waitExit()), 1);
    EXPECT_TRUE(hasText(box.output(), "answer:OK"));
}

TEST(TerminalBoxKeys, KeyTypedBeforeTheBoxDoesNotAnswerItAndStaysForTheNextRead) {
    PtySession probe({kProbe, "box-after-wait"});
    ASSERT_TRUE(probe.waitFor("ready\r\n"));
    probe.type("y");
    ASSERT_TRUE(probe.waitFor(kOkCancelButtons));
    // Asleep, waiting for a key: the key typed before did not answer the box.
    EXPECT_TRUE(probe.waitUntilAsleep());
    EXPECT_TRUE(lacksText(probe.output(), "answer:"));
    probe.type("n");
    ASSERT_TRUE(probe.waitFor("answer:Cancel\r\n"));
    probe.type("\r");
    EXPECT_TRUE(probe.waitFor("answer:Cancel\r\ny\r\nhex:79\r\n")) << probe.output();
    EXPECT_EQ(exitCode(probe.waitExit()), 2);
}

TEST(TerminalBoxRedirected, BoxIsDrawnAndAnsweredOnTheTerminalWhileOutputGoesToAFile) {
    const std::string file = (fs::temp_directory_path() / ("quorvale-box-" + std::to_string(getpid()))).string();
    PtySession probe(withOutputTo(file, {kProbe, "box"}));
    ASSERT_TRUE(probe.waitFor(kOkCancelButtons));
    EXPECT_TRUE(hasText(probe.output(), utf8("第一行")));
    probe.type("y");
    EXPECT_EQ(exitCode(probe.waitExit()), 1);
    EXPECT_EQ(readFile(file), "answer:OK\n");
    EXPECT_TRUE(lacksText(probe.output(), "answer"));
    expectModesRestored(probe);
    fs::remove(file);
}

TEST(TerminalControlBytes, EscapeAndBellInANameNeverReachTheTerminal) {
    PtySession probe(withInputFrom("T\\033]2;pwn\\007om\\n", {kProbe, "say"}));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_EQ(probe.output(), "name:T?]2;pwn?om\r\n");
}

TEST(TerminalFailure, AnEscapingErrorRestoresTheTerminalThenReportsOneLine) {
    PtySession probe({kProbe, "throw"});
    EXPECT_EQ(exitCode(probe.waitExit()), 1);
    expectModesRestored(probe);
    const std::string& output = probe.output();
    ASSERT_TRUE(hasText(output, kResetScreen, output.find("ready")));
    const std::size_t reset = output.find(kResetScreen, output.find("ready"));
    EXPECT_EQ(output.substr(reset + kResetScreen.size()), "terminal_probe: ended by an error: probe failure\r\n");
}

// A program of the suite started on a plain terminal (no tmux, no display): it runs right here.
class StartInThisTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvale-here-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy_file(kProbe, dir_ / "probe");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void makeSibling(const std::string& script) {
        std::ofstream(dir_ / "Quorvale") << "#!/bin/sh\n" << script;
        fs::permissions(dir_ / "Quorvale", fs::perms::owner_all);
    }

    std::string probePath() const { return (dir_ / "probe").string(); }

    fs::path dir_;
};

TEST_F(StartInThisTerminal, CallerThatEndsRightAfterHandsItsProcessAndTerminalOver) {
    makeSibling("printf 'sibling %s\\n' \"$$\"\n");
    PtySession probe({probePath(), "start-then-end", "Quorvale.exe"});
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_EQ(probe.output(), "before\r\n" + kClearForStart + "sibling " + std::to_string(probe.pid()) + "\r\n");
    expectModesRestored(probe);
}

struct ForegroundCase {
    const char* name;
    const char* keys;  // typed while the started program reads a line
    bool finished;     // the started program got its line (not interrupted)
};

class StartInThisTerminalThenGoOn : public StartInThisTerminal, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(StartInThisTerminalThenGoOn, StartedProgramGetsTheTerminalAsFoundThenTheCallerTakesItBack) {
    const ForegroundCase& c = GetParam();
    makeSibling("printf 'sibling\\n'; read line; printf 'got %s\\n' \"$line\"\n");
    PtySession probe({probePath(), "start-then-go-on", "Quorvale.exe"});
    ASSERT_TRUE(probe.waitFor("sibling\r\n"));
    ASSERT_TRUE(probe.waitForModes(lineMode));
    probe.type(c.keys);
    ASSERT_TRUE(probe.waitFor("back\r\n")) << probe.output();
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    const std::string& output = probe.output();
    EXPECT_TRUE(c.finished ? hasText(output, "got hi") : lacksText(output, "got hi"));
    // Handed over with colours, cursor and title reset and the screen cleared; taken back with title and
    // colours set again.
    EXPECT_TRUE(hasText(output, "\033[0m\033[?25h\033[23;0t" + kClearForStart + "sibling\r\n"));
    EXPECT_TRUE(hasText(output, "\033[22;0t\033]2;T\a\033[97;44mback\r\n"));
    expectModesRestored(probe);
}

INSTANTIATE_TEST_SUITE_P(Keys, StartInThisTerminalThenGoOn,
                         ::testing::Values(ForegroundCase{"LineTyped", "hi\n", true},
                                           ForegroundCase{"CtrlCEndsOnlyTheStartedProgram", "\x03", false}),
                         caseName<ForegroundCase>);

// The real programs on a plain terminal: the name and the launch number typed during the loading
// animation, then the Shell's opening in the same process on the same terminal. Slow: the Launcher's
// animation and greeting and the Shell's opening take about twenty-three seconds, so the test is labelled
// slow (tests/pty/CMakeLists.txt) and `ctest -LE slow` leaves it out.
TEST(PlainTerminalHandover, LauncherItemOneRunsTheShellOnTheSameTerminal) {
    constexpr int kLongMs = 30000;
    PtySession launcher({kLauncher});
    ASSERT_TRUE(launcher.waitFor("|"));
    launcher.type("Bob\r1\r");
    ASSERT_TRUE(launcher.waitFor(utf8("你好, Bob !"), kLongMs)) << launcher.output();
    ASSERT_TRUE(launcher.waitFor(utf8("A.我是新用户"), kLongMs)) << launcher.output();
    const std::string& output = launcher.output();
    EXPECT_EQ(output.find("Bob"), output.rfind(utf8("用户名:")) + std::string(utf8("用户名:")).size()) << output;
    EXPECT_TRUE(lacksText(output, utf8("系统找不到文件")));
    launcher.type("\x1c");
    const int status = launcher.waitExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGQUIT);
    expectModesRestored(launcher);
}

// Any key at any read, then Ctrl+\ wherever the program is: it goes on or ends cleanly, and the
// terminal is left as it was found.
TEST(TerminalRobustness, GuideUnderRandomKeysThenCtrlBackslashLeavesTheTerminalAsFound) {
    const std::string keys[] = {
        "1",          "2",         "3",      "A",    "z",      "\r", " ",        "\x7f",
        "\x15",       "\x1b",      "\x1b[A", "\x01", "\x1bOP", "\t", utf8("中"), std::string(kEmoji),
        "\x1b]2;x\a", "\x1b[200~", "\x04"};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (unsigned seed = 0; seed < 6; ++seed) {
        std::mt19937 rng(seed);
        PtySession guide({kGuide});
        ASSERT_TRUE(guide.waitForModes(rawMode));
        std::string typed;
        for (int i = 0; i < 30; ++i) typed += keys[rng() % std::size(keys)];
        guide.type(typed);
        // A moment of random length, in which the pasted title sequence never reaches the terminal.
        EXPECT_FALSE(guide.waitFor("\x1b]2;x\a", static_cast<int>(rng() % 300)));
        guide.type("\x1c");
        const int status = guide.waitExit();
        SCOPED_TRACE(::testing::PrintToString(typed));
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT) || exitCode(status) == 0) << status;
        expectModesRestored(guide);
    }
}

}  // namespace
}  // namespace quorvale::pty
