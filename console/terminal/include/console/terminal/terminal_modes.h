// Changes to the terminal paired with their undo; restoring at exit, on signals and at a stop, setting again after it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvale::terminal {

// Takes the snapshot of stdin's modes and installs the restorers: atexit, and handlers for SIGINT,
// SIGQUIT, SIGTERM, SIGHUP, SIGABRT and SIGPIPE (the reader of the output gone) that restore and then
// end the program by the signal; for SIGTSTP, SIGTTIN and SIGTTOU that restore and then stop; and for
// SIGCONT that sets the program's modes again (the shell put its own on meanwhile).
// screenFd is the terminal that escape sequences go to (-1 for none). The first call does the work;
// later calls only refresh which side is a terminal.
void installRestorers(bool stdinIsTerminal, int screenFd);

// Marks that the screen was changed (colours, cursor), so the reset goes out when the program ends.
void noteScreenChanged();

// Marks that the terminal's own title was pushed; true when this is the first time.
bool noteTitlePushed();

// Puts the terminal back as it was found: the reset sequence if the screen was changed, the saved
// modes if they were changed. Safe to call more than once.
void restoreTerminal();

// What puts the program's own screen state (title, colours) back on after a stop, in the terminal's
// charset; kept up to date by whoever changes that state.
void setResumeSequence(std::string sequence);

// Once per stop that restored the terminal (Ctrl+Z, then fg): true, after the screen state went back on.
// Whatever the user was looking at (the line being read, a box) is then to be drawn again.
bool resumedAfterStop();

// Forgets a resume that is still to be noticed: the terminal was handed over meanwhile, and whoever
// takes it back sets the screen state again anyway.
void forgetResume();

// How a wait for the terminal's keys ended.
enum class TerminalWait {
    Readable,  // something to read (or the terminal has ended)
    Resumed,   // resumed after a stop: the screen state is back on, what was shown is to be drawn again
    TimedOut,
};

// Waits up to timeoutMs (-1: without limit) until fd has something to read, bytes already taken from it
// and not yet read included, or until the program is resumed after a stop.
TerminalWait waitReadableOrResumed(int fd, int timeoutMs);

// Writes all bytes to fd (a pipe) without letting a gone reader end the program by SIGPIPE; false when
// the write failed, with errno telling why (EPIPE: the reader is gone).
bool writeUnlessReaderGone(int fd, std::string_view bytes);

// Ends the program as SIGPIPE ends it, whatever the signal's disposition was; the status of such an end
// when even that does not end it.
int endByBrokenPipe();

// Keys one at a time for the guard's lifetime: no echo, no line editing by the terminal (signal keys
// still work); the previous modes go back after. Set with TCSANOW, so keys typed ahead are kept. Does
// nothing when stdin is no terminal.
class ModeGuard {
public:
    ModeGuard();
    ~ModeGuard();
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;  // the modes before the change; null when nothing was changed
};

}  // namespace quorvale::terminal
