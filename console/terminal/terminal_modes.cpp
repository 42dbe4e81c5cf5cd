// Terminal modes and their restoring: the RAII guard for key-by-key input, atexit and signal handlers.
#include "console/terminal/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "console/terminal/fd_io.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

constexpr int kRestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGABRT, SIGPIPE};
constexpr std::size_t kSignalCount = sizeof kRestoringSignals / sizeof kRestoringSignals[0];

// What the exit and signal restorers need. It is process-wide because a signal handler and an atexit
// function can reach nothing else; the flags are sig_atomic_t so the handler may read them.
struct RestoreState {
    termios original{};
    termios changed{};  // the modes the last guard set, to set again when the program is continued
    volatile std::sig_atomic_t stdinIsTerminal = 0;
    volatile std::sig_atomic_t screenFd = -1;
    volatile std::sig_atomic_t haveOriginal = 0;
    volatile std::sig_atomic_t modesChanged = 0;  // mode guards in force
    volatile std::sig_atomic_t screenChanged = 0;
    volatile std::sig_atomic_t titlePushed = 0;
    bool installed = false;
    struct sigaction previous[kSignalCount] {};
};

RestoreState state;

std::string_view resetSequence() { return state.titlePushed ? sequence::kResetScreenAndTitle : sequence::kResetScreen; }

// Async-signal-safe only: one write of a constant string, one tcsetattr, sigaction and raise.
void restoreOnSignal(int signal) {
    const int savedErrno = errno;
    if (state.screenFd >= 0 && state.screenChanged) {
        const std::string_view reset = resetSequence();
        writeOnce(state.screenFd, reset.data(), reset.size());
    }
    if (state.stdinIsTerminal && state.haveOriginal && state.modesChanged) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
    }
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kRestoringSignals[i] == signal) sigaction(signal, &state.previous[i], nullptr);
    }
    errno = savedErrno;
    // Blocked while this handler runs, so it arrives under the previous disposition once it returns.
    raise(signal);
}

// After a stop (Ctrl+Z) the shell has put its own modes on the terminal: the program's go back on,
// when it is in the foreground again. Async-signal-safe: tcgetpgrp, getpgrp, tcsetattr.
void reapplyOnContinue(int) {
    const int savedErrno = errno;
    if (state.stdinIsTerminal && state.modesChanged && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.changed);
    }
    errno = savedErrno;
}

void restoreAtExit() { restoreTerminal(); }

void installSignalHandlers() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (sigaction(kRestoringSignals[i], nullptr, &state.previous[i]) != 0) continue;
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        if (state.previous[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = restoreOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kRestoringSignals[i], &action, nullptr);
    }
    struct sigaction onContinue {};
    onContinue.sa_handler = reapplyOnContinue;
    sigemptyset(&onContinue.sa_mask);
    onContinue.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &onContinue, nullptr);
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
    if (state.screenFd >= 0 && state.screenChanged) writeAll(state.screenFd, resetSequence());
    state.screenChanged = 0;
    state.titlePushed = 0;
    if (state.stdinIsTerminal && state.haveOriginal && state.modesChanged) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
    }
    state.modesChanged = 0;
}

struct ModeGuard::Saved {
    termios before;
};

ModeGuard::ModeGuard(Mode mode) {
    termios before{};
    if (!state.stdinIsTerminal || tcgetattr(STDIN_FILENO, &before) != 0) return;
    termios changed = before;
    if (mode == Mode::Keys) {
        changed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
        changed.c_cc[VMIN] = 1;
        changed.c_cc[VTIME] = 0;
    }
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
