// The terminal's signal events (a stop, the continue after it, a resize) and the self-pipe that carries them to the key
// wait.
#pragma once

#include <functional>

namespace quorvale::terminal {

// What happened to the terminal while a key was awaited.
enum class TerminalEvent {
    Resumed,  // continued after a stop: the screen state is back on, whatever was shown is to be drawn again
    Resized,  // the terminal has a new size: whatever is shown is to be laid out again
};

// What a wait for keys calls at each event meanwhile (draws the live line or box again).
using EventRedraw = std::function<void(TerminalEvent)>;

// Installs the handlers of SIGTSTP, SIGTTIN and SIGTTOU (the terminal put back as at exit, then the stop),
// SIGCONT (the program's modes set again) and SIGWINCH, and opens the self-pipe through which they wake a
// wait for keys. The first call does the work.
void installTerminalEvents();

// How a wait for the terminal's keys ended.
enum class TerminalWait {
    Key,      // something to read (or the terminal has ended)
    Resumed,  // resumed after a stop; the screen state is already back on
    Resized,  // the terminal was resized
};

// Waits until fd has something to read (bytes already taken from it and not yet read included), or until
// an event comes. An event that came before the call is told first. In the background (after bg) it first
// stops the program's group as a read there does (SIGTTIN), until fg or another continue.
// Blocks in one poll: an idle wait makes no other system call.
TerminalWait waitForKeyOrEvent(int fd);

// When the program was resumed after a stop and nobody has been told yet: puts the screen state (title,
// colours) back on and returns true, once per resume.
bool putScreenBackIfResumed();

// Forgets the events still to be told: the terminal was handed over meanwhile, and whoever takes it back
// sets the screen state again and draws afresh anyway.
void discardPendingEvents();

}  // namespace quorvale::terminal
