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
#include <utility>

#include "console/hex_digit.h"
#include "console/terminal/exec_arguments.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/unique_fd.h"

extern char** environ;

namespace quorvale::terminal {
namespace {

constexpr int kHelperWatchStepMs = 5;
// How often a wait for a job that runs in the background (after bg) looks whether fg brought it back.
constexpr int kBackgroundCheckMs = 100;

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

// A forked child and the end of its report pipe this side keeps: the reading end in the parent, the writing
// end in the child. Both ends close by themselves at a working exec. pid -1, with nothing left open, when
// the pipe or the fork fails.
struct ForkedWithReport {
    pid_t pid = -1;
    UniqueFd report;
};

ForkedWithReport forkWithReport() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    PipeEnds pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
    const pid_t child = fork();
    if (child < 0) return {};
    return {child, child == 0 ? std::move(pipe.write) : std::move(pipe.read)};
}

void waitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// In a child whose exec failed: errno through the pipe, and out.
[[noreturn]] void reportExecFailure(const UniqueFd& report) {
    const int error = errno;
    writeOnce(report.get(), &error, sizeof error);
    _exit(127);
}

// In the grandchild: standard streams to /dev/null, then the helper. Reports errno through the pipe.
// The standard descriptors are held open from the start, so /dev/null lands above them and closes at the exec.
[[noreturn]] void execHelper(char* const* argv, const UniqueFd& report) {
    const UniqueFd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
    if (devNull) {
        for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(devNull.get(), standard);
    }
    execvp(argv[0], argv);
    reportExecFailure(report);
}

// Waits for the pipe to close (the exec worked) or to carry the child's errno; true when it worked.
bool execReported(UniqueFd report, int* error = nullptr) {
    int reported = 0;
    const std::size_t got = readSome(report.get(), reinterpret_cast<char*>(&reported), sizeof reported);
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
    // Refused only when the terminal is gone or the group has ended: nobody is left to give it to then.
    static_cast<void>(tcsetpgrp(STDIN_FILENO, group));
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool foregroundIs(pid_t group) { return tcgetpgrp(STDIN_FILENO) == group; }

bool holdsTerminalForeground() { return isatty(STDIN_FILENO) == 1 && foregroundIs(getpgrp()); }

void noteChildChanged(int) {}

// While a job is waited for: SIGCHLD (the job stopped or ended) and SIGCONT (this process continued) held
// off but for the moments the wait sleeps, so that neither goes unnoticed between a look and the sleep.
class JobSignals {
public:
    JobSignals() {
        struct sigaction note {};
        note.sa_handler = noteChildChanged;
        sigemptyset(&note.sa_mask);
        note.sa_flags = SA_RESTART;
        sigaction(SIGCHLD, &note, &previousChild_);
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGCHLD);
        sigaddset(&held, SIGCONT);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~JobSignals() {
        sigprocmask(SIG_SETMASK, &before_, nullptr);
        sigaction(SIGCHLD, &previousChild_, nullptr);
    }
    JobSignals(const JobSignals&) = delete;
    JobSignals& operator=(const JobSignals&) = delete;

    // Sleeps until a signal's handler has run, or up to timeoutMs (-1: without limit).
    void sleep(int timeoutMs) const {
        sigset_t open = before_;
        sigdelset(&open, SIGCHLD);
        sigdelset(&open, SIGCONT);
        const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        ppoll(nullptr, 0, timeoutMs < 0 ? nullptr : &timeout, &open);
    }

private:
    struct sigaction previousChild_ {};
    sigset_t before_{};
};

// The job stopped: this process's job stops as well, by a stop of the same kind (a read from the
// background shows as such), as the user's shell expects of the job it started. The terminal is taken back
// first when the job held it. Once continued, the job gets the terminal when this process holds it (fg) and
// goes on; after bg it goes on in the background and stops again at its next read of the terminal.
void stopAlongWith(pid_t job, int stopSignal, const JobSignals& signals) {
    const bool readFromBackground = stopSignal == SIGTTIN || stopSignal == SIGTTOU;
    if (readFromBackground) {
        // The keys of the user's fg may be what woke the job's read: a moment for the shell to bring this job
        // to the foreground, so that it does not stop just as the shell takes it for running.
        signals.sleep(kBackgroundCheckMs);
        if (!foregroundIs(getpgrp())) kill(0, stopSignal);
    } else {
        if (foregroundIs(job)) giveTerminalTo(getpgrp());
        kill(0, SIGTSTP);
    }
    if (foregroundIs(getpgrp())) giveTerminalTo(job);
    kill(-job, SIGCONT);  // fails only once the job has ended, which the wait then sees
}

// Waits for the job until it ends. The terminal's foreground is given or taken only while this process's
// group holds it or the job does: after bg the user's shell keeps it.
void waitForJob(pid_t job) {
    const JobSignals signals;
    for (;;) {
        int status = 0;
        const pid_t changed = waitpid(job, &status, WUNTRACED | WNOHANG);
        if (changed < 0 && errno == EINTR) continue;
        if (changed < 0 || (changed == job && !WIFSTOPPED(status))) return;
        if (changed == job) {
            stopAlongWith(job, WSTOPSIG(status), signals);
            continue;
        }
        // Brought to the foreground (fg) while the job went on in the background: it gets the terminal
        // again, and goes on if it stopped at a read meanwhile.
        if (foregroundIs(getpgrp())) {
            giveTerminalTo(job);
            kill(-job, SIGCONT);
        }
        // The user's shell sends no signal when it brings a job that runs in the background to the
        // foreground: while the terminal is neither the job's nor this process's, it is looked at now and then.
        signals.sleep(foregroundIs(job) ? -1 : kBackgroundCheckMs);
    }
}

// Runs the program in a process group of its own that holds the terminal's foreground.
bool runInOwnForegroundGroup(char* const* arguments, char* const* variables) {
    ForkedWithReport child = forkWithReport();
    if (child.pid < 0) return false;
    if (child.pid == 0) {
        // Both sides set the group and the foreground, so the program never runs without them.
        static_cast<void>(setpgid(0, 0));  // cannot fail for a child that is not a group leader yet
        giveTerminalTo(getpid());
        execve(arguments[0], arguments, variables);
        reportExecFailure(child.report);
    }
    // Refused once the child has run its program: it has set its group itself by then.
    static_cast<void>(setpgid(child.pid, child.pid));
    giveTerminalTo(child.pid);
    const bool started = execReported(std::move(child.report));
    waitForJob(child.pid);
    // Taken back only from the job: after bg the terminal stays with the user's shell.
    if (foregroundIs(child.pid)) giveTerminalTo(getpgrp());
    return started;
}

// Runs the program in this process group, which keeps the terminal; Ctrl+C and Ctrl+\ are ignored here.
bool runInThisGroup(char* const* arguments, char* const* variables) {
    ForegroundSignals signals;
    ForkedWithReport child = forkWithReport();
    if (child.pid < 0) return false;
    if (child.pid == 0) {
        signals.restore();
        execve(arguments[0], arguments, variables);
        reportExecFailure(child.report);
    }
    const bool started = execReported(std::move(child.report));
    waitForChild(child.pid);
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

    ForkedWithReport child = forkWithReport();
    if (child.pid < 0) return {HelperOutcome::Kind::CannotRun, errno};
    if (child.pid == 0) {
        // The middle child: a session of its own (Ctrl-C here does not reach the helper), then the helper
        // as its own child, watched for a moment; then out, so a helper still running is adopted by init
        // and never becomes our zombie.
        setsid();
        ForkedWithReport helper = forkWithReport();
        if (helper.pid == 0) execHelper(arguments.data(), helper.report);
        HelperOutcome outcome{HelperOutcome::Kind::CannotRun, errno};
        if (helper.pid > 0) {
            int error = 0;
            outcome = execReported(std::move(helper.report), &error)
                          ? watchHelper(helper.pid)
                          : HelperOutcome{HelperOutcome::Kind::CannotRun, error};
        }
        const int words[2] = {static_cast<int>(outcome.kind), outcome.number};
        writeOnce(child.report.get(), words, sizeof words);
        _exit(0);
    }
    waitForChild(child.pid);
    int words[2] = {static_cast<int>(HelperOutcome::Kind::CannotRun), 0};
    const std::size_t got = readSome(child.report.get(), reinterpret_cast<char*>(words), sizeof words);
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
