// Changes to the terminal paired with their undo; restoring at exit and on signals, setting again after a stop.
#pragma once

#include <memory>

namespace quorvale::terminal {

// Takes the snapshot of stdin's modes and installs the restorers: atexit, and handlers for SIGINT,
// SIGQUIT, SIGTERM, SIGHUP, SIGABRT and SIGPIPE (the reader of the output gone) that restore and then
// end the program by the signal, and for SIGCONT that sets the program's modes again after a stop
// (the shell put its own on meanwhile).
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

// Changes the modes of stdin's terminal for the guard's lifetime and puts the previous ones back
// after. Set with TCSANOW, so keys typed ahead are kept. Does nothing when stdin is no terminal.
class ModeGuard {
public:
    enum class Mode {
        Keys,  // one key at a time, no echo, no line editing by the terminal (signal keys still work)
    };

    explicit ModeGuard(Mode mode);
    ~ModeGuard();
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;  // the modes before the change; null when nothing was changed
};

}  // namespace quorvale::terminal
