// Where "start X" sends its target: a program of the suite to a new window or this terminal, the rest to the opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/cannot_open.h"
#include "console/command.h"

namespace quorvale::terminal {

struct StartEnvironment {
    bool insideTmux = false;      // $TMUX is set
    bool hasDisplay = false;      // $DISPLAY or $WAYLAND_DISPLAY is set
    bool keysOnTerminal = false;  // stdin is a terminal: a program of the suite can run in it
};

// The ways a target can be opened, tried in this order until one works.
enum class StartRoute {
    Tmux,          // a new tmux window
    Window,        // a terminal program's window on the graphical display
    ThisTerminal,  // this terminal, in the foreground (no helper)
    Opener,        // the desktop's opener, for documents and addresses
};

struct PlannedRoute {
    StartRoute route;
    std::vector<std::string> helper;  // argument vector of the helper to start (UTF-8); empty for ThisTerminal
};

struct StartPlan {
    std::vector<PlannedRoute> routes;  // the routes open here, in the order they are tried; empty when none is
    std::string requiredFile;          // what must exist first (sibling program, document); empty for an address
    bool requiredExecutable = false;   // the required file must be a program
    bool suiteProgram = false;         // the target is a program of the suite
};

// How the start of a helper (or of the program itself, on this terminal) went.
struct HelperOutcome {
    enum class Kind {
        Started,
        CannotRun,   // not found, not runnable: number is the error (errno)
        ExitStatus,  // ended at once with a status other than 0: number is the status
        Signal,      // ended at once by a signal: number is the signal
    };
    Kind kind = Kind::Started;
    int number = 0;
};

// A route that was tried and failed.
struct RouteFailure {
    StartRoute route;
    std::string helperUtf8;  // the helper's name (ASCII); empty for ThisTerminal
    HelperOutcome outcome;
};

// The plan for a GBK target, with the suite's programs and the folder of the running program (UTF-8) where
// they live.
StartPlan planStart(std::string_view targetGbk, const SuitePrograms& suitePrograms, std::string_view programDirectory,
                    const StartEnvironment& environment);

// The caption kCannotOpenCaption's text (GBK) when every route of a program of the suite failed: the target
// whole on a line of its own, then each route's failure on a line.
std::string routesFailedText(std::string_view targetGbk, const std::vector<RouteFailure>& failures);

// The text as one word for /bin/sh: unchanged when it holds only safe characters, else single-quoted.
std::string shellWord(std::string_view text);

}  // namespace quorvale::terminal
