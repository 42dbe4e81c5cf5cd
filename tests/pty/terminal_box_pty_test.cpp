// The terminal's message box on a real terminal: its keys and focus, plain drawing, and boxes wider or taller
// than the terminal as a terminal emulator (tmux) shows them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../text_match.h"
#include "../utf8_text.h"
#include "pty_session.h"

namespace quorvale::pty {
namespace {

using testing::hasText;
using testing::lacksText;
using testing::utf8;

const std::string kProbe = utf8(QUORVALE_PROBE_PATH);

// The button in focus as the terminal receives it: in reverse video, its text unchanged.
const std::string kOkInFocus = utf8("\033[7m[确定]\033[27m");
const std::string kCancelInFocus = utf8("\033[7m[取消]\033[27m");

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(TerminalBoxKeys, FocusMovesAndEnterOrSpacePressesTheButtonInFocus) {
    const struct {
        const char* name;
        const char* keys;
        int answer;
    } cases[] = {
        {"Tab, Enter", "\t\r", 2},
        {"Shift+Tab, Space", "\033[Z ", 2},
        {"Right, Left, Enter", "\033[C\033[D\r", 1},
        {"Right in application cursor mode, Enter", "\033OC\r", 2},
        {"Left, Space", "\033[D ", 2},
        {"Tab twice round the row, Space", "\t\t ", 1},
        {"Tab, then y still means OK", "\ty", 1},
        {"Tab, other keys and Up ignored, Enter", "\tq\033[A\r", 2},
    };
    for (const auto& c : cases) {
        PtySession probe({kProbe, "box"});
        ASSERT_TRUE(probe.waitFor(kOkInFocus)) << c.name;
        probe.type(c.keys);
        EXPECT_EQ(exitCode(probe.waitExit()), c.answer) << c.name;
        EXPECT_TRUE(hasText(probe.output(), c.answer == 1 ? "answer:OK" : "answer:Cancel")) << c.name;
    }
}

TEST(TerminalBoxKeys, TheFocusIsShownInReverseVideoAndTheButtonTextsStayAsTheyAre) {
    PtySession probe({kProbe, "box"});
    ASSERT_TRUE(probe.waitFor(kOkInFocus));
    EXPECT_TRUE(hasText(probe.output(), utf8("[确定] [取消]")));
    EXPECT_TRUE(lacksText(probe.output(), kCancelInFocus));
    probe.type("\t");
    ASSERT_TRUE(probe.waitFor(kCancelInFocus));
    probe.type("\033[D");
    ASSERT_TRUE(probe.waitFor(kCancelInFocus + "\r" + utf8("|  [确定] [取消]  |\r|  ") + kOkInFocus));
    probe.type("\r");
    EXPECT_EQ(exitCode(probe.waitExit()), 1);
}

// Keys a box ignores are gone; what is typed once it is answered is for the next read.
TEST(TerminalBoxKeys, AnOkOnlyBoxIgnoresOtherKeys) {
    const struct {
        const char* name;
        const char* keys;
    } cases[] = {
        {"other keys, arrows and Tab, then y", "qx\t\033[C\033[Ay"},
        {"Esc", "\033"},
        {"other keys, then Space", "q "},
    };
    for (const auto& c : cases) {
        PtySession probe({kProbe, "box-then-read", "ok"});
        ASSERT_TRUE(probe.waitFor(kOkInFocus)) << c.name;
        probe.type(c.keys);
        EXPECT_TRUE(probe.waitFor("answer:OK\r\n")) << c.name;
        probe.type("w\n");
        EXPECT_TRUE(probe.waitFor("hex:77\r\n")) << c.name << "\n" << probe.output();
        EXPECT_EQ(exitCode(probe.waitExit()), 1) << c.name;
    }
}

TEST(TerminalBoxPlain, WithoutEscapesTheBoxIsPlainLinesAndAFocusMoveIsANewButtonRow) {
    PtySession probe({kProbe, "plain-box"});
    ASSERT_TRUE(probe.waitFor(utf8("| >[确定] [取消]  |\r\n")));
    EXPECT_TRUE(hasText(probe.output(), utf8("+- 标题 ----------+\r\n|                 |\r\n|  (?) 第一行     |\r\n")));
    probe.type("\t");
    ASSERT_TRUE(probe.waitFor(utf8("+-----------------+\r\n|  [确定]>[取消]  |\r\n")));
    probe.type("\r");
    EXPECT_EQ(exitCode(probe.waitExit()), 2);
    EXPECT_TRUE(hasText(probe.output(), utf8("[取消]  |\r\nanswer:Cancel\r\n")));  // nothing erased
    EXPECT_TRUE(lacksText(probe.output(), "\033"));
}

// Runs a program and returns what it wrote to standard output.
std::string runTool(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> pointers;
        for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        execvp(pointers[0], pointers.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// A program in a tmux window of the given size, on a tmux server of its own, read back as tmux shows it.
class TmuxScreen {
public:
    TmuxScreen(int columns, int rows, const std::vector<std::string>& argv)
        : socket_("quorvale-box-" + std::to_string(getpid()) + "-" + std::to_string(++servers)) {
        // No display, so that "start" of an address has nothing to open it and says so in a box.
        std::vector<std::string> command = {"env",
                                            "-u",
                                            "DISPLAY",
                                            "-u",
                                            "WAYLAND_DISPLAY",
                                            "-u",
                                            "TMUX",
                                            "tmux",
                                            "-u",
                                            "-L",
                                            socket_,
                                            "-f",
                                            "/dev/null",
                                            "new-session",
                                            "-d",
                                            "-x",
                                            std::to_string(columns),
                                            "-y",
                                            std::to_string(rows)};
        // The program's screen stays as it left it until the server goes: a shell waits after it.
        command.insert(command.end(), {"/bin/sh", "-c", "\"$@\"; read line", "sh"});
        command.insert(command.end(), argv.begin(), argv.end());
        runTool(command);
    }
    ~TmuxScreen() { tmux({"kill-server"}); }
    TmuxScreen(const TmuxScreen&) = delete;
    TmuxScreen& operator=(const TmuxScreen&) = delete;

    // The screen's rows, trailing blanks dropped; a row the terminal wrapped is joined with the next.
    std::vector<std::string> rows() {
        std::vector<std::string> lines;
        std::string shown = tmux({"capture-pane", "-p", "-J"});
        std::size_t start = 0;
        for (std::size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = shown.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    // Waits until a row of the screen holds the text; false after the timeout.
    bool waitFor(const std::string& text) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (msLeft(deadline) > 0) {
            for (const std::string& row : rows()) {
                if (row.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void press(const std::string& key) { tmux({"send-keys", key}); }

private:
    std::string tmux(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_});
        return runTool(arguments);
    }

    static inline int servers = 0;  // one socket per server, so a server going down never meets the next
    std::string socket_;
};

std::string screenText(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

TEST(TerminalBoxFit, AnAddressWiderThanTheTerminalStaysWholeOnARowOfItsOwn) {
    // At 80 columns the box around this address is framed and 76 columns wide.
    const std::string address = "https://download.example.com/download/Quorvalevovaz226.5-setup.exe";
    TmuxScreen screen(60, 24, {kProbe, "start", address});
    ASSERT_TRUE(screen.waitFor(utf8("[确定]"))) << screenText(screen.rows());
    const std::vector<std::string> expected = {
        utf8("(x) 无法打开:"),
        "    " + address,
        utf8("    这台机器没有图形界面,没有程序可以打开它。"),
        utf8("  [确定]"),
    };
    const std::vector<std::string> rows = screen.rows();
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rows.end() - static_cast<long>(expected.size()), rows.end()), expected)
        << screenText(rows);
    screen.press("Enter");
    EXPECT_TRUE(screen.waitFor("no-children")) << screenText(screen.rows());
    EXPECT_TRUE(lacksText(screenText(screen.rows()), address));
}

TEST(TerminalBoxFit, ABoxTallerThanTheTerminalKeepsItsButtonRowInSight) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> screen;
    } cases[] = {
        {"help-sized: the frame goes, the box just fits",
         "line 1\nline 2\nline 3\nline 4\nline 5",
         {"above", "-- Help --", "line 1", "line 2", "line 3", "line 4", "line 5", utf8("  [确定]")}},
        {"taller than the screen: the top scrolls away",
         "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9",
         {"line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", utf8("  [确定]")}},
    };
    for (const auto& c : cases) {
        TmuxScreen screen(80, 8, {kProbe, "box-text", c.text});
        ASSERT_TRUE(screen.waitFor(utf8("[确定]"))) << c.name;
        EXPECT_EQ(screen.rows(), c.screen) << c.name << "\n" << screenText(screen.rows());
        screen.press("Enter");
        EXPECT_TRUE(screen.waitFor("answer:OK")) << c.name << "\n" << screenText(screen.rows());
        EXPECT_TRUE(lacksText(screenText(screen.rows()), utf8("[确定]"))) << c.name;
    }
}

}  // namespace
}  // namespace quorvale::pty
