// Pseudo-terminal and pipe runs of a child program, with timeouts on every wait.
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "console/terminal/exec_arguments.h"
#include "console/terminal/fd_io.h"

extern char** environ;

namespace quorvale::pty {
namespace {

// Builds the child's "NAME=value" list from the test's own environment. A variable without '='
// counts as its whole text for the name. TMUX, DISPLAY, WAYLAND_DISPLAY, TERM and every name in
// `changes` are dropped. Then TERM=xterm-256color and each change are appended, so a change named
// TERM comes after that fixed entry.
std::vector<std::string> childEnvironment(const Environment& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name == "TMUX" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "TERM") continue;
        if (changes.count(name) != 0) continue;
        result.push_back(variable);
    }
    result.push_back("TERM=xterm-256color");
    for (const auto& [name, value] : changes) result.push_back(name + "=" + value);
    return result;
}

// Appends what the descriptor has within the time; false at its end.
bool readAvailable(int fd, std::string& into, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    // A timeout or a poll error counts as "still open" with nothing read. Callers loop on their
    // own deadline rather than treating silence as the end.
    if (poll(&entry, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A return of 0 (end of file) or a real error ends the stream. EINTR keeps it open so the
    // caller simply tries again.
    if (got <= 0) return got < 0 && errno == EINTR;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// With WNOHANG, waitpid returns 0 while the child runs and -1 on error. Only a match with pid
// means it was reaped and `status` is filled.
bool ended(pid_t pid, int& status) { return waitpid(pid, &status, WNOHANG) == pid; }

// The process's state as the kernel reports it (R running, S asleep, Z ended, ...); '?' when it is gone.
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat(std::istreambuf_iterator<char>(in), {});
    // The state follows the command name, which is in parentheses and may hold any character.
    const std::size_t nameEnd = stat.rfind(')');
    // Example: stat text "812 (a) b) S 1 ..." gives the last ')' after "b", and two characters
    // further is 'S'. An unreadable file gives an empty string and so '?'.
    return nameEnd == std::string::npos || nameEnd + 2 >= stat.size() ? '?' : stat[nameEnd + 2];
}

void killAndReap(pid_t pid) {
    // The blocking waitpid after SIGKILL reaps the child, so no zombie is left behind.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The count is truncated toward zero, so 0.9 ms left already reads as 0 and ends every wait
    // loop.
    return left > 0 ? static_cast<int>(left) : 0;
}

PtySession::PtySession(const std::vector<std::string>& argv, const Environment& environment,
                       const std::string& directory) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    // On failure pid_, master_ and slave_ stay -1. Each wait then finds the process gone or simply
    // times out.
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    // Taken before fork, so initialModes() shows the terminal before the program could change it.
    tcgetattr(slave_, &initialModes_);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = childEnvironment(environment);
    // All allocation happens before fork. The child then only closes, sets up the terminal,
    // changes directory and calls execve.
    std::vector<char*> argumentPointers = terminal::pointersTo(arguments);
    std::vector<char*> variablePointers = terminal::pointersTo(variables);
    pid_ = fork();
    if (pid_ == 0) {
        close(master_);
        // login_tty makes the slave the child's controlling terminal and its standard input,
        // output and error. Exit 126 marks setup failure, 127 an execve failure.
        if (login_tty(slave_) != 0) _exit(126);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        // argv[0] is used as the path itself, with no PATH search.
        execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
        _exit(127);
    }
}

PtySession::~PtySession() {
    // Only a child that no wait has reaped yet is killed. One already ended, or killed by
    // waitExit, is left alone.
    if (pid_ > 0 && !ended_) killAndReap(pid_);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void PtySession::type(std::string_view keys) {
    // Keys the terminal refused (the program gone) fail the test where it waits for what they should do.
    static_cast<void>(terminal::writeAll(master_, keys));
}

void PtySession::drain(int timeoutMs) {
    if (master_ >= 0) {
        readAvailable(master_, output_, timeoutMs);
    } else {
        // After hangUp there is nothing to read. Sleeping for the same time keeps the wait loops
        // paced instead of spinning.
        poll(nullptr, 0, timeoutMs);
    }
}

bool PtySession::waitFor(std::string_view text, int timeoutMs, std::size_t from) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search restarts at `from` on every pass, so matches earlier than `from` never count.
    while (output_.find(text, from) == std::string::npos) {
        if (msLeft(deadline) == 0) return false;
        drain(msLeft(deadline));
    }
    return true;
}

bool PtySession::waitForModes(const std::function<bool(const termios&)>& check, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!check(modes())) {
        if (msLeft(deadline) == 0) return false;
        // Reading output while the modes are checked keeps output_ current during the wait.
        drain(5);
    }
    return true;
}

bool PtySession::waitUntilAsleep(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Any state other than 'S' keeps waiting, except 'Z' or a vanished process, which end the wait
    // with false.
    for (char state = processState(pid_); state != 'S'; state = processState(pid_)) {
        if (state == 'Z' || state == '?' || msLeft(deadline) == 0) return false;
        drain(5);
    }
    return true;
}

bool PtySession::waitUntilStopped(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Only 'T' counts as stopped, and any pid may be given, not just the session's own.
    for (char state = processState(pid); state != 'T'; state = processState(pid)) {
        if (state == 'Z' || state == '?' || msLeft(deadline) == 0) return false;
        drain(5);
    }
    return true;
}

int PtySession::waitExit(int timeoutMs) {
    // Later calls repeat the stored result, including -1 after a timeout kill.
    if (ended_) return status_;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended(pid_, status_)) {
        if (msLeft(deadline) == 0) {
            killAndReap(pid_);
            ended_ = true;
            status_ = -1;
            return -1;
        }
        drain(5);
    }
    ended_ = true;
    // Whatever the program wrote last is still on its way through the terminal.
    if (master_ >= 0) {
        std::size_t before = 0;
        // Reads 20 ms windows until one adds nothing. If the last output arrives in two chunks,
        // that takes three windows.
        do {
            before = output_.size();
            drain(20);
        } while (output_.size() != before);
    }
    return status_;
}

termios PtySession::modes() const {
    termios now{};
    // After hangUp both descriptors are -1, tcgetattr fails and the zeroed termios is returned.
    tcgetattr(slave_ >= 0 ? slave_ : master_, &now);
    return now;
}

void PtySession::hangUp() {
    // The parent's slave_ is closed too, so no open end of the terminal is left in this process.
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = -1;
    slave_ = -1;
}

PipeRun runWithPipes(const std::vector<std::string>& argv, std::string_view input) {
    PipeRun run;
    int toChild[2];
    int fromChild[2];
    // On a pipe failure the result has empty output and status -1.
    if (pipe(toChild) != 0) return run;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return run;
    }
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = childEnvironment({});
    std::vector<char*> argumentPointers = terminal::pointersTo(arguments);
    std::vector<char*> variablePointers = terminal::pointersTo(variables);
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard error is not redirected, so the child writes it where the test's own goes.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
        _exit(127);
    }
    // Closing the parent's copies of the child's ends is what lets the child see end of input
    // after the close below. It also lets this process see end of output once the child's copies
    // close.
    close(toChild[0]);
    close(fromChild[1]);
    // The inputs are small: they fit into the pipe before the child reads anything.
    terminal::writeOnce(toChild[1], input.data(), input.size());
    close(toChild[1]);
    const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    // Reads until end of output, a read error or the deadline.
    while (msLeft(deadline) > 0 && readAvailable(fromChild[0], run.output, msLeft(deadline))) {
    }
    close(fromChild[0]);
    int status = 0;
    bool done = false;
    while (!(done = ended(pid, status)) && msLeft(deadline) > 0) poll(nullptr, 0, 5);
    if (done) {
        run.status = status;
    } else {
        // The child never ended in time, so it is killed and run.status stays -1.
        killAndReap(pid);
    }
    return run;
}

}  // namespace quorvale::pty
