// Where the terminal backend's output goes: the program's text to stdout, echo and boxes to the screen the
// keys come from, escape sequences only where they are taken, and a lost stdout's text to the terminal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/platform_console.h"
#include "console/terminal/terminal_edge.h"
#include "console/terminal/unique_fd.h"

namespace quorvale::terminal {

class OutputRouter {
public:
    // Looks at stdout and opens the screen: stdout when it is stdin's terminal, else stdin's terminal
    // opened for writing (output to a pipe or a file); none when stdin is no terminal. Everything goes out
    // through the terminal's edge.
    OutputRouter(TerminalEdge& edge, bool stdinIsTerminal);
    OutputRouter(const OutputRouter&) = delete;
    OutputRouter& operator=(const OutputRouter&) = delete;

    // The terminal that echo and boxes go to; -1 for none.
    int screen() const { return screen_; }
    // Where escape sequences go (stdout, or the screen); -1 where none may go.
    int sequenceScreen() const { return sequenceScreen_; }
    // A descriptor of its own for the sequence screen (closed on exec), for what clears it once this router
    // is gone; none where no sequence may go.
    UniqueFd copySequenceScreen() const;
    // TERM names a terminal that takes escape sequences (not dumb, not unset).
    bool escapesAllowed() const { return escapesAllowed_; }
    // Escape sequences may go to stdout: it is a terminal that takes them.
    bool sendsEscapes() const { return stdoutIsTerminal_ && escapesAllowed_; }
    // What is written to stdout shows on the screen: stdout is that terminal, or a pipe whose reader
    // (tee) passes it on.
    bool stdoutReachesScreen() const { return stdoutReachesScreen_; }
    // Once stdout is lost, how the process is to end after the console is gone: as SIGPIPE ends it when its
    // reader went away, else with a line on stderr that names the failure and status 1. Null while it is not.
    std::unique_ptr<FinalStep> endForLostOutput();

    // Text (UTF-8) for stdout; once stdout is lost it goes to the terminal instead (stdin's, else stderr),
    // so what the program writes while it ends is still seen. False when stdout was found lost now.
    bool deliver(std::string_view utf8);
    // UTF-8 for the screen (echo, a row drawn again); nothing without one.
    void show(std::string_view utf8);
    // A sequence for stdout, where it takes them.
    void send(std::string_view sequence);
    // A line feed for stdout where it is a terminal that cannot clear, so the next page is set apart.
    void separatePage();
    // Before drawing straight on a screen that is not stdout: output still on its way through a pipe
    // (tee) reaches the terminal first.
    void letStdoutArrive();

    TerminalEdge& edge() { return edge_; }

private:
    TerminalEdge& edge_;
    const bool stdoutIsTerminal_;
    const bool outputIsPipe_;  // a pipe or a socket, whose reader may go away
    UniqueFd openedScreen_;    // stdin's terminal, opened here for writing; none when the screen is not opened here
    const int screen_;
    const bool escapesAllowed_;
    const int sequenceScreen_;
    const bool stdoutReachesScreen_;
    int lostBy_ = 0;  // errno of the write that lost stdout (EPIPE: its reader went away); 0 while it is not lost
};

// A program started on this terminal starts on a cleared screen, as a new window would show it; output
// still on its way through a pipe comes first. Nothing is cleared where no sequence may go (-1).
void clearForStartedProgram(int sequenceScreen);

// The sequences of "cls": the cursor home, the screen and its scrollback erased.
std::string clearSequence();

}  // namespace quorvale::terminal
