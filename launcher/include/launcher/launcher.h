// The running Launcher: its console, the user name and the chosen edition, and its procedures.
#pragma once

#include <string>

#include "console/console.h"

namespace quorvale::launcher {

struct Launcher {
    explicit Launcher(Console& c) : con(c) {}
    Console& con;
    std::string name;  // the word typed at the user-name prompt
    int xuan = 1;      // the chosen edition: remainder 1 the Shell's, remainder 0 the Guide's
};

// One run of the loading box animation: five frames, 2 s in all; leaves the screen cleared.
void start(Console& console);

// The sliding "用户名:" prompt, the read of the user name and the sliding greeting.
void welcome(Launcher& l);

// The greeting header: welcome-back line, date text, the two editions with the chosen one marked.
void title(Launcher& l);

// Launch screens and edition-switch screens until a launch; returns after the start command.
void editionLoop(Launcher& l);

// Runs the Launcher from its window title to a launch or the end of input; returns 0.
int runLauncher(Console& console);

}  // namespace quorvale::launcher
