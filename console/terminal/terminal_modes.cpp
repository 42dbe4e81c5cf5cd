// Terminal modes and their restoring: the RAII guard for key-by-key input, atexit and the deadly signals' handler.
#include "console/terminal/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "console/terminal/fd_io.h"
#include "console/terminal/signal_handlers.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

// Every signal whose default action ends the process, besides the real-time ones (SIGKILL cannot be caught).
constexpr int kDeadlySignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,    SIGFPE,
                                  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGIO,
                                  SIGPWR,  SIGSYS,  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

// What the exit and signal handlers need. It is process-wide because a signal handler and an atexit
// function can reach nothing else; the flags are sig_atomic_t so the handlers may read and set them, and
// the modes are written only while every signal is held off (SignalsHeld), so a handler never reads them
// half-written.
struct RestoreState {
    termios original{};
    termios changed{};  // the modes the last guard set, to set again when the program is continued
    volatile std::sig_atomic_t stdinIsTerminal = 0;
    volatile std::sig_atomic_t screenFd = -1;
    volatile std::sig_atomic_t haveOriginal = 0;
    volatile std::sig_atomic_t modesChanged = 0;  // mode guards in force
    volatile std::sig_atomic_t screenChanged = 0;
    volatile std::sig_atomic_t titlePushed = 0;
    char leave[kLongestLeaveSequence] = {};
    volatile std::sig_atomic_t leaveLength = 0;
    std::string resumeSequence;  // written and read by normal code only
    bool installed = false;
};

RestoreState state;

// Every signal held off for the guard's lifetime, while normal code writes what a handler reads.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

std::string_view resetSequence() { return state.titlePushed ? sequence::kResetScreenAndTitle : sequence::kResetScreen; }

// The terminal whose foreground decides whether this program may touch it: stdin's, else the screen's.
int controllingFd() { return state.stdinIsTerminal ? STDIN_FILENO : static_cast<int>(state.screenFd); }

// Output stopped by Ctrl+S (or by tcflow) started again, so that a write cannot wait for Ctrl+Q. Turning
// IXON off starts what Ctrl+S stopped; the modes then go back as they were. Async-signal-safe: tcflow,
// tcgetattr, tcsetattr; failing harmlessly where fd is no terminal.
void startStoppedOutput(int fd) {
    static_cast<void>(tcflow(fd, TCOON));
    termios modes{};
    if (tcgetattr(fd, &modes) != 0 || (modes.c_iflag & IXON) == 0) return;
    termios withoutFlowControl = modes;
    withoutFlowControl.c_iflag &= ~static_cast<tcflag_t>(IXON);
    static_cast<void>(tcsetattr(fd, TCSANOW, &withoutFlowControl));
    static_cast<void>(tcsetattr(fd, TCSANOW, &modes));
}

}  // namespace

// Async-signal-safe: tcgetpgrp and getpgrp.
bool inTerminalForeground() {
    const int fd = controllingFd();
    return fd >= 0 && tcgetpgrp(fd) == getpgrp();
}

// Async-signal-safe only: startStoppedOutput, writes of constant strings and one tcsetattr. Nothing
// is done from the background: the terminal then holds the foreground job's modes, not ours.
bool putTerminalBackInHandler() {
    if (!inTerminalForeground()) return false;
    if (state.screenFd >= 0 && state.screenChanged) {
        startStoppedOutput(state.screenFd);
        writeOnce(state.screenFd, state.leave, static_cast<std::size_t>(state.leaveLength));
        const std::string_view reset = resetSequence();
        writeOnce(state.screenFd, reset.data(), reset.size());
    }
    if (state.stdinIsTerminal && state.haveOriginal && state.modesChanged) {
        // Nothing could mend a failure in a handler; the process ends or stops either way.
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &state.original));
    }
    return true;
}

namespace {

// Async-signal-safe only: putTerminalBackInHandler, sigaction and raise.
void endOnSignal(int signal) {
    putTerminalBackInHandler();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    // Held off while this handler runs, so it arrives with its default action once the handler returns
    // (a fault such as SIGSEGV comes again anyway when its instruction runs again).
    raise(signal);
}

void restoreAtExit() { restoreTerminal(); }

void installSignalHandlers() {
    for (int signal : kDeadlySignals) installUnlessIgnored(signal, endOnSignal, 0);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) installUnlessIgnored(signal, endOnSignal, 0);
}

sigset_t onlySigpipe() {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    return pipeOnly;
}

}  // namespace

void installRestorers(bool stdinIsTerminal, int screenFd) {
    state.stdinIsTerminal = stdinIsTerminal;
    state.screenFd = screenFd;
    if (state.installed) return;
    state.installed = true;
    if (stdinIsTerminal && tcgetattr(STDIN_FILENO, &state.original) == 0) state.haveOriginal = 1;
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
    // A terminal that refuses the reset (hung up, gone) shows nothing that it could put back.
    if (state.screenFd >= 0 && state.screenChanged) static_cast<void>(writeAll(state.screenFd, resetSequence()));
    state.screenChanged = 0;
    state.titlePushed = 0;
    if (state.stdinIsTerminal && state.haveOriginal && state.modesChanged) {
        // A terminal that refuses its own modes back (hung up) leaves nothing to restore.
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &state.original));
    }
    state.modesChanged = 0;
}

void setLeaveSequence(std::string_view sequence) {
    const SignalsHeld held;
    const bool fits = sequence.size() <= sizeof state.leave;
    if (fits) sequence.copy(state.leave, sequence.size());
    state.leaveLength = fits ? static_cast<std::sig_atomic_t>(sequence.size()) : 0;
}

void setResumeSequence(std::string sequence) { state.resumeSequence = std::move(sequence); }

void putScreenStateBack() {
    // Only the screen's looks are lost where the terminal refuses them; its text goes on to the output.
    if (state.screenFd >= 0 && state.screenChanged) static_cast<void>(writeAll(state.screenFd, state.resumeSequence));
}

bool setModesAgainInForeground() {
    if (!inTerminalForeground()) return false;
    if (state.stdinIsTerminal && state.modesChanged) {
        // Async-signal-safe; a refusal leaves the shell's modes, and the next guard sets ours again.
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &state.changed));
    }
    return true;
}

bool writeUnlessReaderGone(int fd, std::string_view bytes) {
    sigset_t pending;
    sigemptyset(&pending);
    const bool alreadyPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    const sigset_t pipeOnly = onlySigpipe();
    sigset_t before;
    const bool blocked = sigprocmask(SIG_BLOCK, &pipeOnly, &before) == 0;
    const bool written = writeAll(fd, bytes);
    const int writeError = errno;
    const bool readerGone = !written && writeError == EPIPE;
    if (blocked) {
        // The SIGPIPE this write raised is taken out before the mask goes back, so it ends nothing.
        if (readerGone && !alreadyPending) {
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
    const sigset_t pipeOnly = onlySigpipe();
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
    {
        const SignalsHeld held;
        state.changed = changed;
        state.modesChanged = state.modesChanged + 1;
    }
    if (tcsetattr(STDIN_FILENO, TCSANOW, &changed) != 0) {
        state.modesChanged = state.modesChanged - 1;
        return;
    }
    saved_ = std::make_unique<Saved>(Saved{before});
}

ModeGuard::~ModeGuard() {
    // Nothing to do when restoreTerminal already put the original modes back.
    if (!saved_ || state.modesChanged == 0) return;
    // A terminal that refuses the modes back (hung up) leaves nothing to restore.
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &saved_->before));
    state.modesChanged = state.modesChanged - 1;
}

}  // namespace quorvale::terminal
