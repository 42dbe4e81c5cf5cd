// Where "start X" sends its target: a program of the suite to a new window or this terminal, the rest to the opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvale::terminal {

struct StartEnvironment {
    bool insideTmux = false;      // $TMUX is set
    bool hasDisplay = false;      // $DISPLAY or $WAYLAND_DISPLAY is set
    bool keysOnTerminal = false;  // stdin is a terminal: a program of the suite can run in it
};

struct StartPlan {
    std::vector<std::string> helper;  // argument vector of the helper to start (UTF-8); empty when none can
    std::string requiredFile;         // what must exist first (sibling program, document); empty for an address
    bool requiredExecutable = false;  // the required file must be a program
    bool sameTerminal = false;        // run requiredFile in this terminal, in the foreground (no helper)
    bool suiteProgram = false;        // the target is a program of the suite
};

// Why a target could not be opened.
enum class StartFailure {
    FileMissing,  // the sibling program or the document is not there
    NoWindow,     // a program of the suite, with no tmux, no display and no terminal to run it in
    NoDisplay,    // a document or an address, with no display to open it on
    NoOpener,     // the helper that should open it (tmux, x-terminal-emulator, xdg-open) cannot be run
    CannotRun,    // the sibling program is there but does not run
};

// The plan for a GBK target, with the folder of the running program (UTF-8) where its siblings live.
StartPlan planStart(std::string_view targetGbk, std::string_view programDirectory, const StartEnvironment& environment);

// The caption and the text (GBK) of the box that says truthfully why the target cannot be opened; the
// target is shown whole on a line of its own, so an address can be copied. helperUtf8 names the helper
// for NoOpener.
constexpr std::string_view kCannotOpenCaption = "无法打开";
std::string cannotOpenText(std::string_view targetGbk, StartFailure failure, std::string_view helperUtf8 = {});

// The text as one word for /bin/sh: unchanged when it holds only safe characters, else single-quoted.
std::string shellWord(std::string_view text);

}  // namespace quorvale::terminal
