// Double fork and execvp for helpers, watched for a failing start; programs of the suite run as a job or in place.
#include "console/terminal/process_launch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "console/hex_digit.h"
#include "console/terminal/exec_arguments.h"
#include "console/terminal/fd_io.h"

extern char** environ;

namespace quorvale::terminal {
namespace {

constexpr int kHelperWatchStepMs = 5;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string executablePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

bool setCloseOnExec(int fd) { return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0; }

void closePipe(const int ends[2]) {
    close(ends[0]);
    close(ends[1]);
}

// The pipe through which a child reports a failed exec; both ends close by themselves at a working exec.
bool openReportPipe(int ends[2]) {
    if (pipe(ends) != 0) return false;
    if (setCloseOnExec(ends[0]) && setCloseOnExec(ends[1])) return true;
    closePipe(ends);
    return false;
}

// Forks with a report pipe: the child gets 0 and keeps the writing end, report[1]; the parent gets the
// child's pid and keeps the reading end, report[0]; -1, with nothing left open, when either fails.
pid_t forkWithReport(int report[2]) {
    if (!openReportPipe(report)) return -1;
    const pid_t child = fork();
    if (child < 0) {
        closePipe(report);
        return -1;
    }
    close(child == 0 ? report[0] : report[1]);
    return child;
}

void waitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// In a child whose exec failed: errno through the pipe, and out.
[[noreturn]] void reportExecFailure(int reportFd) {
    const int error = errno;
    writeOnce(reportFd, &error, sizeof error);
    _exit(127);
}

// In the grandchild: standard streams to /dev/null, then the helper. Reports errno through the pipe.
[[noreturn]] void execHelper(char* const* argv, int reportFd) {
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        if (devNull > STDERR_FILENO) close(devNull);
    }
    execvp(argv[0], argv);
    reportExecFailure(reportFd);
}

// Waits for the pipe to close (the exec worked) or to carry the child's errno; true when it worked.
bool execReported(int reportFd, int* error = nullptr) {
    int reported = 0;
    const std::size_t got = readSome(reportFd, reinterpret_cast<char*>(&reported), sizeof reported);
    close(reportFd);
    if (error != nullptr) *error = reported;
    return got == 0;
}

// In the middle child: the helper's first moments watched for a failing end. It counts as started when it
// is still running at the end of the watch.
HelperOutcome watchHelper(pid_t helper) {
    for (int waited = 0; waited < kHelperWatchMs; waited += kHelperWatchStepMs) {
        int status = 0;
        const pid_t ended = waitpid(helper, &status, WNOHANG);
        if (ended == helper) {
            if (WIFSIGNALED(status)) return {HelperOutcome::Kind::Signal, WTERMSIG(status)};
            if (WEXITSTATUS(status) != 0) return {HelperOutcome::Kind::ExitStatus, WEXITSTATUS(status)};
            return {};
        }
        if (ended < 0 && errno != EINTR) return {};
        poll(nullptr, 0, kHelperWatchStepMs);
    }
    return {};
}

// Ignores the terminal's interrupt and quit keys while a program runs in this process group; the program
// gets the dispositions this process had (a handler of ours becomes the default at exec).
class ForegroundSignals {
public:
    ForegroundSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (std::size_t i = 0; i < kCount; ++i) saved_[i] = sigaction(kSignals[i], &ignore, &previous_[i]) == 0;
    }
    ~ForegroundSignals() { restore(); }
    ForegroundSignals(const ForegroundSignals&) = delete;
    ForegroundSignals& operator=(const ForegroundSignals&) = delete;

    void restore() {
        for (std::size_t i = 0; i < kCount; ++i) {
            if (saved_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
            saved_[i] = false;
        }
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGQUIT};
    static constexpr std::size_t kCount = 2;
    struct sigaction previous_[kCount] {};
    bool saved_[kCount] = {};
};

std::string hexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

// The bytes of a hex text, up to the first pair that is not hex.
std::string bytesOfHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) break;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// This process's environment with the typed-ahead keys in it (or without the variable when there are none),
// made before forking.
std::vector<std::string> environmentWithTypedAhead(std::string_view typedAhead) {
    const std::string prefix = std::string(kTypedAheadVariable) + "=";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).rfind(prefix, 0) != 0) variables.emplace_back(*entry);
    }
    if (!typedAhead.empty()) variables.push_back(prefix + hexOf(typedAhead));
    return variables;
}

// The terminal's foreground given to a process group. SIGTTOU is held off meanwhile: a process outside the
// foreground group may otherwise not set it.
void giveTerminalTo(pid_t group) {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetpgrp(STDIN_FILENO, group);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool holdsTerminalForeground() { return isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Waits for the job until it ends. When it stops (Ctrl+Z in it), this process's own job stops as well,
// as the user's shell expects of the job it started; once continued, the program gets the terminal back
// and goes on.
void waitForJob(pid_t job) {
    for (;;) {
        int status = 0;
        const pid_t changed = waitpid(job, &status, WUNTRACED);
        if (changed < 0 && errno == EINTR) continue;
        if (changed < 0 || !WIFSTOPPED(status)) return;
        giveTerminalTo(getpgrp());
        kill(0, SIGTSTP);
        if (holdsTerminalForeground()) giveTerminalTo(job);
        kill(-job, SIGCONT);
    }
}

// Runs the program in a process group of its own that holds the terminal's foreground.
bool runInOwnForegroundGroup(char* const* arguments, char* const* variables) {
    int report[2];
    const pid_t child = forkWithReport(report);
    if (child < 0) return false;
    if (child == 0) {
        // Both sides set the group and the foreground, so the program never runs without them.
        setpgid(0, 0);
        giveTerminalTo(getpid());
        execve(arguments[0], arguments, variables);
        reportExecFailure(report[1]);
    }
    setpgid(child, child);
    giveTerminalTo(child);
    const bool started = execReported(report[0]);
    waitForJob(child);
    giveTerminalTo(getpgrp());
    return started;
}

// Runs the program in this process group, which keeps the terminal; Ctrl+C and Ctrl+\ are ignored here.
bool runInThisGroup(char* const* arguments, char* const* variables) {
    ForegroundSignals signals;
    int report[2];
    const pid_t child = forkWithReport(report);
    if (child < 0) return false;
    if (child == 0) {
        signals.restore();
        execve(arguments[0], arguments, variables);
        reportExecFailure(report[1]);
    }
    const bool started = execReported(report[0]);
    waitForChild(child);
    return started;
}

}  // namespace

std::string programDirectory() {
    const std::string path = executablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash);
}

StartEnvironment currentStartEnvironment() {
    StartEnvironment environment;
    environment.insideTmux = isSet("TMUX");
    environment.hasDisplay = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    return environment;
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

HelperOutcome startDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return {HelperOutcome::Kind::CannotRun, ENOENT};
    // Everything the children need is made before forking.
    std::vector<std::string> helperWords = argv;
    const std::vector<char*> arguments = pointersTo(helperWords);

    int report[2];
    const pid_t child = forkWithReport(report);
    if (child < 0) return {HelperOutcome::Kind::CannotRun, errno};
    if (child == 0) {
        // The middle child: a session of its own (Ctrl-C here does not reach the helper), then the helper
        // as its own child, watched for a moment; then out, so a helper still running is adopted by init
        // and never becomes our zombie.
        setsid();
        int execReport[2];
        const pid_t helper = forkWithReport(execReport);
        if (helper == 0) execHelper(arguments.data(), execReport[1]);
        HelperOutcome outcome{HelperOutcome::Kind::CannotRun, errno};
        if (helper > 0) {
            int error = 0;
            outcome = execReported(execReport[0], &error) ? watchHelper(helper)
                                                          : HelperOutcome{HelperOutcome::Kind::CannotRun, error};
        }
        const int words[2] = {static_cast<int>(outcome.kind), outcome.number};
        writeOnce(report[1], words, sizeof words);
        _exit(0);
    }
    waitForChild(child);
    int words[2] = {static_cast<int>(HelperOutcome::Kind::CannotRun), 0};
    const std::size_t got = readSome(report[0], reinterpret_cast<char*>(words), sizeof words);
    close(report[0]);
    if (got != sizeof words) return {HelperOutcome::Kind::CannotRun, 0};
    return {static_cast<HelperOutcome::Kind>(words[0]), words[1]};
}

bool runAsJob(const std::string& path, std::string_view typedAhead) {
    // Everything the child needs is made before forking.
    char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    std::vector<std::string> variables = environmentWithTypedAhead(typedAhead);
    const std::vector<char*> variablePointers = pointersTo(variables);
    if (holdsTerminalForeground()) return runInOwnForegroundGroup(arguments, variablePointers.data());
    return runInThisGroup(arguments, variablePointers.data());
}

void handOver(const std::string& path, std::string_view typedAhead) {
    char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    std::vector<std::string> variables = environmentWithTypedAhead(typedAhead);
    execve(arguments[0], arguments, pointersTo(variables).data());
}

std::string takeTypedAhead() {
    const char* hex = std::getenv(kTypedAheadVariable);
    if (hex == nullptr) return {};
    std::string bytes = bytesOfHex(hex);
    unsetenv(kTypedAheadVariable);
    return bytes;
}

}  // namespace quorvale::terminal
