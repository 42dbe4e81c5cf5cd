// Runs a program on a pseudo-terminal (or on plain pipes): keys in, terminal bytes out.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::pty {

constexpr int kTimeoutMs = 3000;

using Clock = std::chrono::steady_clock;

// Whole milliseconds left until the deadline; 0 once it has passed.
int msLeft(Clock::time_point deadline);

// Changes to the child's environment: the test's own, less TMUX, DISPLAY and WAYLAND_DISPLAY, with
// these variables set.
using Environment = std::map<std::string, std::string>;

class PtySession {
public:
    PtySession(const std::vector<std::string>& argv, const Environment& environment = {},
               const std::string& directory = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(std::string_view keys);
    // Waits until the terminal received the text (at or after byte `from` of the output); false after the timeout.
    bool waitFor(std::string_view text, int timeoutMs = kTimeoutMs, std::size_t from = 0);
    // Waits until the terminal's modes satisfy the check; false after the timeout.
    bool waitForModes(const std::function<bool(const termios&)>& check, int timeoutMs = kTimeoutMs);
    // Waits until the program sleeps in a system call, as it does while it waits for a key; false when it
    // ends first or after the timeout.
    bool waitUntilAsleep(int timeoutMs = kTimeoutMs);
    // Waits until another process on the terminal (a job of the shell the session runs) is stopped; false
    // when it ends first or after the timeout.
    bool waitUntilStopped(pid_t pid, int timeoutMs = kTimeoutMs);
    // Everything the terminal received so far.
    const std::string& output() const { return output_; }
    // Waits for the program to end and returns its wait status; -1 after the timeout (it is then killed).
    int waitExit(int timeoutMs = kTimeoutMs);
    // The terminal's modes now, and as they were before the program started.
    termios modes() const;
    const termios& initialModes() const { return initialModes_; }
    pid_t pid() const { return pid_; }
    // The terminal's end of the program's output, for callers that read and time it themselves.
    int terminal() const { return master_; }
    // Closes the terminal under the program.
    void hangUp();

private:
    void drain(int timeoutMs);

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    termios initialModes_{};
    std::string output_;
};

struct PipeRun {
    std::string output;
    int status = -1;  // wait status; -1 when it did not end in time
};

// Runs a program with pipes as standard input and output (no terminal at all).
PipeRun runWithPipes(const std::vector<std::string>& argv, std::string_view input);

}  // namespace quorvale::pty
