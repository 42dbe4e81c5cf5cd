// "start" on the terminal: the routes tried in order (tmux, a window, this terminal), a program of the suite
// run on this terminal as a job, and the handover to the program started last when the caller ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/platform_console.h"
#include "console/terminal/start_target.h"
#include "console/terminal/terminal_edge.h"
#include "console/terminal/unique_fd.h"

namespace quorvale::terminal {

// What starting a program needs of the console it runs under.
class StartHost {
public:
    // Shows a message box (GBK) and waits for its answer.
    virtual void report(std::string_view text, std::string_view caption, unsigned type) = 0;
    // Gives the terminal up for a program run on it: its defaults back, the screen cleared; returns the
    // keys kept, for that program.
    virtual std::string leaveTerminal() = 0;
    // Takes the terminal back once that program has ended: modes, title and colours; keysBack (those the
    // program never got) are kept again for the next read.
    virtual void retakeTerminal(std::string_view keysBack) = 0;

protected:
    ~StartHost() = default;
};

class ProgramStarter {
public:
    // keysOnTerminal: stdin is a terminal, so a program of the suite can run in it.
    ProgramStarter(StartHost& host, bool keysOnTerminal, SuitePrograms suitePrograms)
        : host_(host), keysOnTerminal_(keysOnTerminal), suitePrograms_(std::move(suitePrograms)) {}

    // Opens the target (GBK) by the first route that works; a program to run on this terminal waits for
    // runPending() or, if none comes, for the handover. What fails is reported in a box.
    void start(const std::string& target);
    // The program started on this terminal runs now as a job of its own, then this program goes on.
    void runPending();
    // The program started last takes this process over once the console is gone, with these keys, on this
    // screen cleared for it (none where no sequence may go), telling through the edge when it cannot run;
    // null when none is waiting.
    std::unique_ptr<FinalStep> takeHandover(std::string typedAhead, UniqueFd sequenceScreen, TerminalEdge& edge);
    bool hasPending() const { return !pendingPath_.empty(); }

private:
    void cannotOpen(std::string_view target, StartFailure failure, std::string_view helper = {});

    StartHost& host_;
    const bool keysOnTerminal_;
    const SuitePrograms suitePrograms_;
    std::string pendingPath_;    // program to run in this terminal, at the next use of the console or at the end
    std::string startedTarget_;  // its target as written ("Quorvale.exe"), for a failure message
    std::vector<RouteFailure> routeFailures_;  // the routes of the last start that failed before this terminal's
};

}  // namespace quorvale::terminal
