// Terminal modes and their restoring: the RAII guard for key-by-key input, atexit, signal and stop handlers.
#include "console/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "console/terminal/fd_io.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

constexpr int kRestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGABRT, SIGPIPE};
constexpr std::size_t kSignalCount = sizeof kRestoringSignals / sizeof kRestoringSignals[0];
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// What the exit, signal and stop handlers need. It is process-wide because a signal handler and an atexit
// function can reach nothing else; the flags are sig_atomic_t so the handlers may read and set them.
struct RestoreState {
    termios original{};
    termios changed{};  // the modes the last guard set, to set again when the program is continued
    volatile std::sig_atomic_t stdinIsTerminal = 0;
    volatile std::sig_atomic_t screenFd = -1;
    volatile std::sig_atomic_t haveOriginal = 0;
    volatile std::sig_atomic_t modesChanged = 0;  // mode guards in force
    volatile std::sig_atomic_t screenChanged = 0;
    volatile std::sig_atomic_t titlePushed = 0;
    volatile std::sig_atomic_t restoredForStop = 0;  // a stop handler put the terminal back; not yet continued
    volatile std::sig_atomic_t resumePending = 0;    // continued after such a stop; normal code not yet told
    int resumeWake[2] = {-1, -1};                    // self-pipe: a byte in it wakes a wait for keys at a resume
    std::string resumeSequence;                      // written by normal code only
    bool installed = false;
    struct sigaction previous[kSignalCount] {};
};

RestoreState state;

std::string_view resetSequence() { return state.titlePushed ? sequence::kResetScreenAndTitle : sequence::kResetScreen; }

// The terminal whose foreground decides whether this program may touch it: stdin's, else the screen's.
int controllingFd() { return state.stdinIsTerminal ? STDIN_FILENO : static_cast<int>(state.screenFd); }

// Async-signal-safe: tcgetpgrp and getpgrp.
bool inForeground() {
    const int fd = controllingFd();
    return fd >= 0 && tcgetpgrp(fd) == getpgrp();
}

// Async-signal-safe only: one write of a constant string and one tcsetattr.
void putTerminalBack() {
    if (state.screenFd >= 0 && state.screenChanged) {
        const std::string_view reset = resetSequence();
        writeOnce(state.screenFd, reset.data(), reset.size());
    }
    if (state.stdinIsTerminal && state.haveOriginal && state.modesChanged) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
    }
}

// Async-signal-safe only: putTerminalBack, sigaction and raise.
void restoreOnSignal(int signal) {
    const int savedErrno = errno;
    putTerminalBack();
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kRestoringSignals[i] == signal) sigaction(signal, &state.previous[i], nullptr);
    }
    errno = savedErrno;
    // Blocked while this handler runs, so it arrives under the previous disposition once it returns.
    raise(signal);
}

// After a stop the shell has put its own modes on the terminal: the program's go back on, once it is in
// the foreground again. After a stop that restored the terminal, normal code is told (flag and self-pipe)
// to put the screen state back and draw again. Async-signal-safe: tcgetpgrp, tcsetattr, write.
void continueAfterStop() {
    if (!inForeground()) return;
    if (state.stdinIsTerminal && state.modesChanged) tcsetattr(STDIN_FILENO, TCSANOW, &state.changed);
    if (!state.restoredForStop) return;
    state.restoredForStop = 0;
    state.resumePending = 1;
    const char wake = 1;
    if (state.resumeWake[1] >= 0) writeOnce(state.resumeWake[1], &wake, 1);
}

void continueOnSignal(int) {
    const int savedErrno = errno;
    continueAfterStop();
    errno = savedErrno;
}

// Ctrl+Z (or a read or mode change from the background): the terminal back as at exit when this program
// holds it, then the stop itself by the default action. Async-signal-safe: sigaction, sigprocmask, raise.
void stopOnSignal(int signal) {
    const int savedErrno = errno;
    if (inForeground()) {
        putTerminalBack();
        state.restoredForStop = 1;
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(signal, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &only, &before);
    raise(signal);  // stops here until continued; an orphaned process group is not stopped at all
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(signal, &ours, nullptr);
    continueAfterStop();
    errno = savedErrno;
}

void restoreAtExit() { restoreTerminal(); }

// Installs the handler unless the caller chose to ignore the signal (nohup, a background job).
bool installUnlessIgnored(int signal, void (*handler)(int), int flags, struct sigaction* previous) {
    if (sigaction(signal, nullptr, previous) != 0 || previous->sa_handler == SIG_IGN) return false;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (int stopping : kStoppingSignals) sigaddset(&action.sa_mask, stopping);
    return sigaction(signal, &action, nullptr) == 0;
}

void installSignalHandlers() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        installUnlessIgnored(kRestoringSignals[i], restoreOnSignal, 0, &state.previous[i]);
    }
    struct sigaction previous {};
    for (int stopping : kStoppingSignals) installUnlessIgnored(stopping, stopOnSignal, SA_RESTART, &previous);
    installUnlessIgnored(SIGCONT, continueOnSignal, SA_RESTART, &previous);
}

void drainResumeWake() {
    char bytes[16];
    while (state.resumeWake[0] >= 0 && read(state.resumeWake[0], bytes, sizeof bytes) > 0) {
    }
}

bool blockSigpipe(sigset_t& before) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    return sigprocmask(SIG_BLOCK, &pipeOnly, &before) == 0;
}

}  // namespace

void installRestorers(bool stdinIsTerminal, int screenFd) {
    state.stdinIsTerminal = stdinIsTerminal;
    state.screenFd = screenFd;
    if (state.installed) return;
    state.installed = true;
    if (stdinIsTerminal && tcgetattr(STDIN_FILENO, &state.original) == 0) state.haveOriginal = 1;
    if (pipe2(state.resumeWake, O_CLOEXEC | O_NONBLOCK) != 0) state.resumeWake[0] = state.resumeWake[1] = -1;
    std::atexit(restoreAtExit);
    installSignalHandlers();
}

void noteScreenChanged() { state.screenChanged = 1; }

bool noteTitlePushed() {
    if (state.titlePushed) return false;
    state.titlePushed = 1;
    state.screenChanged = 1;
    return true;
}

void restoreTerminal() {
    if (state.screenFd >= 0 && state.screenChanged) writeAll(state.screenFd, resetSequence());
    state.screenChanged = 0;
    state.titlePushed = 0;
    if (state.stdinIsTerminal && state.haveOriginal && state.modesChanged) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
    }
    state.modesChanged = 0;
}

void setResumeSequence(std::string sequence) { state.resumeSequence = std::move(sequence); }

bool resumedAfterStop() {
    if (!state.resumePending) return false;
    state.resumePending = 0;
    drainResumeWake();
    if (state.screenFd >= 0 && state.screenChanged) writeAll(state.screenFd, state.resumeSequence);
    return true;
}

void forgetResume() {
    state.resumePending = 0;
    state.restoredForStop = 0;
    drainResumeWake();
}

TerminalWait waitReadableOrResumed(int fd, int timeoutMs) {
    for (;;) {
        if (resumedAfterStop()) return TerminalWait::Resumed;
        if (waitReadable(fd, 0)) return TerminalWait::Readable;
        pollfd entries[2] = {{fd, POLLIN, 0}, {state.resumeWake[0], POLLIN, 0}};
        const int ready = poll(entries, state.resumeWake[0] >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0 && errno != EINTR) return TerminalWait::Readable;  // the read that follows tells what is wrong
        if (ready == 0) return TerminalWait::TimedOut;
        if (ready > 0 && entries[0].revents != 0) return TerminalWait::Readable;
        // A wake-up byte whose resume was already noticed: taken away, or the wait would spin on it.
        if (ready > 0 && !state.resumePending) drainResumeWake();
    }
}

bool writeUnlessReaderGone(int fd, std::string_view bytes) {
    sigset_t pending;
    sigemptyset(&pending);
    const bool alreadyPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    sigset_t before;
    const bool blocked = blockSigpipe(before);
    const bool written = writeAll(fd, bytes);
    const int writeError = errno;
    const bool readerGone = !written && writeError == EPIPE;
    if (blocked) {
        // The SIGPIPE this write raised is taken out before the mask goes back, so it ends nothing.
        if (readerGone && !alreadyPending) {
            sigset_t pipeOnly;
            sigemptyset(&pipeOnly);
            sigaddset(&pipeOnly, SIGPIPE);
            const timespec noWait{0, 0};
            sigtimedwait(&pipeOnly, nullptr, &noWait);
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    errno = writeError;
    return written;
}

int endByBrokenPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipeOnly, nullptr);
    raise(SIGPIPE);
    return 128 + SIGPIPE;
}

struct ModeGuard::Saved {
    termios before;
};

ModeGuard::ModeGuard() {
    termios before{};
    if (!state.stdinIsTerminal || tcgetattr(STDIN_FILENO, &before) != 0) return;
    termios changed = before;
    changed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    changed.c_cc[VMIN] = 1;
    changed.c_cc[VTIME] = 0;
    // Counted before the change, so a signal arriving in between still restores.
    state.changed = changed;
    state.modesChanged = state.modesChanged + 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &changed) != 0) {
        state.modesChanged = state.modesChanged - 1;
        return;
    }
    saved_ = std::make_unique<Saved>(Saved{before});
}

ModeGuard::~ModeGuard() {
    // Nothing to do when restoreTerminal already put the original modes back.
    if (!saved_ || state.modesChanged == 0) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_->before);
    state.modesChanged = state.modesChanged - 1;
}

}  // namespace quorvale::terminal
