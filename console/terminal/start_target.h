// Where "start X" sends its target: a program of the suite to a new window, anything else to the desktop's opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvale::terminal {

struct StartEnvironment {
    bool insideTmux = false;  // $TMUX is set
    bool hasDisplay = false;  // $DISPLAY or $WAYLAND_DISPLAY is set
    bool macOs = false;
};

struct StartPlan {
    std::vector<std::string> helper;  // argument vector of the helper to start (UTF-8); empty when none can
    std::string requiredFile;         // what must exist first (sibling program, document); empty for an address
    bool requiredExecutable = false;  // the required file must be a program
};

// The plan for a GBK target, with the folder of the running program (UTF-8) where its siblings live.
StartPlan planStart(std::string_view targetGbk, std::string_view programDirectory, const StartEnvironment& environment);

// The line written when the target cannot be opened (GBK), as the command interpreter words it.
std::string cannotOpenLine(std::string_view targetGbk);

// The text as one word for /bin/sh: unchanged when it holds only safe characters, else single-quoted.
std::string shellWord(std::string_view text);

}  // namespace quorvale::terminal
