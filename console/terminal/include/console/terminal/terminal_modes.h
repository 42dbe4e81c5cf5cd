// Changes to the terminal paired with their undo; restoring at exit, on a deadly signal and for a stop.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvale::terminal {

// Takes the snapshot of stdin's modes and installs the restorers: atexit, and a handler for every signal
// whose default action ends the process (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGSEGV, SIGUSR1, the real-time
// signals ...) that restores and then ends the program by the signal's default action.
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

// What moves the cursor off a drawing left standing when the program stops or is ended by a signal (below a
// box on screen), written before the reset; empty for nothing. Sequences in the terminal's charset; one
// longer than kLongestLeaveSequence is dropped.
constexpr std::size_t kLongestLeaveSequence = 1024;
void setLeaveSequence(std::string_view sequence);

// What puts the program's own screen state (title, colours) back on after a stop, in the terminal's
// charset; kept up to date by whoever changes that state.
void setResumeSequence(std::string sequence);

// Writes the screen state of setResumeSequence when the screen was changed (after a stop).
void putScreenStateBack();

// For the signal handlers (a stop, the continue after it, a deadly signal); async-signal-safe.
// Whether this program's process group holds the terminal's foreground.
bool inTerminalForeground();
// When this program holds the terminal's foreground: puts the terminal back as at exit (below a box left
// standing), without ever waiting on it, and returns true.
bool putTerminalBackInHandler();
// When this program holds the terminal's foreground: sets the modes of the guards in force again (the
// shell put its own on meanwhile) and returns true.
bool setModesAgainInForeground();

// Writes all bytes to fd (a pipe) without letting a gone reader end the program by SIGPIPE; false when
// the write failed, with errno telling why (EPIPE: the reader is gone).
[[nodiscard]] bool writeUnlessReaderGone(int fd, std::string_view bytes);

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
