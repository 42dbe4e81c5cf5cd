// Double fork and execvp for helpers, with a close-on-exec pipe that tells whether the exec worked.
#include "console/terminal/process_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "console/terminal/fd_io.h"

namespace quorvale::terminal {
namespace {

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
bool execReported(int reportFd) {
    int error = 0;
    const std::size_t got = readSome(reportFd, reinterpret_cast<char*>(&error), sizeof error);
    close(reportFd);
    return got == 0;
}

// Ignores the terminal's interrupt and quit keys while a program runs in the foreground; the program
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

bool startDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Everything the children need is made before forking.
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    int report[2];
    const pid_t child = forkWithReport(report);
    if (child < 0) return false;
    if (child == 0) {
        // The middle child: a session of its own (Ctrl-C here does not reach the helper), then the helper
        // as its own child, and out at once, so the helper is adopted by init and never becomes our zombie.
        setsid();
        const pid_t helper = fork();
        if (helper == 0) execHelper(arguments.data(), report[1]);
        if (helper < 0) {
            const int error = errno;
            writeOnce(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    waitForChild(child);
    // The pipe closes without a word when the exec worked; otherwise the error comes through it.
    return execReported(report[0]);
}

bool runInForeground(const std::string& path) {
    char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    ForegroundSignals signals;
    int report[2];
    const pid_t child = forkWithReport(report);
    if (child < 0) return false;
    if (child == 0) {
        signals.restore();
        execv(arguments[0], arguments);
        reportExecFailure(report[1]);
    }
    const bool started = execReported(report[0]);
    waitForChild(child);
    return started;
}

void replaceProcess(const std::string& path) {
    char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    execv(arguments[0], arguments);
}

}  // namespace quorvale::terminal
