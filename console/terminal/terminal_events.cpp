// The stop, continue and resize handlers, and the self-pipe through which they wake the key wait.
#include "console/terminal/terminal_events.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/terminal/fd_io.h"
#include "console/terminal/signal_handlers.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/unique_fd.h"

namespace quorvale::terminal {
namespace {

// What the handlers tell normal code. Process-wide because a handler can reach nothing else. A handler
// sets its flag before it writes the wake-up byte, so a wait that takes the byte away sees the flag.
struct EventState {
    volatile std::sig_atomic_t restoredForStop = 0;  // a stop handler put the terminal back; not yet continued
    volatile std::sig_atomic_t resumePending = 0;    // continued after such a stop; normal code not yet told
    volatile std::sig_atomic_t resizePending = 0;    // the terminal's size changed; normal code not yet told
    PipeEnds wake;                                   // a byte in it wakes a wait for keys
    bool installed = false;
};

EventState events;

void wakeWaiter() {
    const char wake = 1;
    if (events.wake.write) writeOnce(events.wake.write.get(), &wake, 1);
}

// After a stop the shell has put its own modes on the terminal: the program's go back on, once it is in
// the foreground again. After a stop that restored the terminal, normal code is told to put the screen
// state back and draw again. Async-signal-safe: tcgetpgrp, tcsetattr, write.
void continueAfterStop() {
    if (!setModesAgainInForeground() || !events.restoredForStop) return;
    events.restoredForStop = 0;
    events.resumePending = 1;
    wakeWaiter();
}

// Continued in the background (bg, or SIGCONT from elsewhere): the wait for keys is woken to find that out.
void continueOnSignal(int) {
    const int savedErrno = errno;
    if (inTerminalForeground()) {
        continueAfterStop();
    } else {
        wakeWaiter();
    }
    errno = savedErrno;
}

void resizeOnSignal(int) {
    const int savedErrno = errno;
    events.resizePending = 1;
    wakeWaiter();
    errno = savedErrno;
}

// Ctrl+Z (or a read or mode change from the background): the terminal back as at exit when this program
// holds it, then the stop itself by the default action. Async-signal-safe: sigaction, sigprocmask, raise.
void stopOnSignal(int signal) {
    // A read or mode change from the background that finds the program brought to the foreground meanwhile
    // is done again once the handler returns, and now goes through: nothing to stop for.
    if ((signal == SIGTTIN || signal == SIGTTOU) && inTerminalForeground()) return;
    const int savedErrno = errno;
    if (putTerminalBackInHandler()) events.restoredForStop = 1;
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

void drainWake() {
    char bytes[16];
    while (events.wake.read && read(events.wake.read.get(), bytes, sizeof bytes) > 0) {
    }
}

// A wait for keys in the background stops the program's group as a read there does (SIGTTIN), so the
// user's shell keeps the terminal and says so; fg continues it in the foreground, where the resume draws
// the live line or box again. A terminal that no longer tells its foreground stops nothing.
void stopIfInBackground(int fd) {
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground > 0 && foreground != getpgrp()) kill(0, SIGTTIN);
}

// The flag taken down: true when it was up.
bool take(volatile std::sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

}  // namespace

void installTerminalEvents() {
    if (events.installed) return;
    events.installed = true;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) events.wake = {UniqueFd(ends[0]), UniqueFd(ends[1])};
    for (const int stopping : kStoppingSignals) installUnlessIgnored(stopping, stopOnSignal, SA_RESTART);
    installUnlessIgnored(SIGCONT, continueOnSignal, SA_RESTART);
    installUnlessIgnored(SIGWINCH, resizeOnSignal, SA_RESTART);
}

TerminalWait waitForKeyOrEvent(int fd) {
    for (;;) {
        stopIfInBackground(fd);
        if (putScreenBackIfResumed()) return TerminalWait::Resumed;
        if (take(events.resizePending)) return TerminalWait::Resized;
        if (waitReadable(fd, 0)) return TerminalWait::Key;
        pollfd entries[2] = {{fd, POLLIN, 0}, {events.wake.read.get(), POLLIN, 0}};
        const int ready = poll(entries, events.wake.read ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR) return TerminalWait::Key;  // the read that follows tells what is wrong
        if (ready > 0 && entries[0].revents != 0) return TerminalWait::Key;
        // The wake-up bytes taken away; the flags set before them are looked at above.
        drainWake();
    }
}

bool putScreenBackIfResumed() {
    if (!take(events.resumePending)) return false;
    drainWake();
    putScreenStateBack();
    return true;
}

void discardPendingEvents() {
    events.resumePending = 0;
    events.restoredForStop = 0;
    events.resizePending = 0;
    drainWake();
}

}  // namespace quorvale::terminal
