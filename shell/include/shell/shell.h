// The running Shell: its console, its settings and its profile, handed to every page.
#pragma once

#include "config/settings.h"
#include "console/console.h"
#include "shell/profile.h"

namespace quorvale::shell {

struct Shell : Profile {
    Shell(Console& c, const Settings& s) : con(c), settings(s) {}
    Console& con;
    const Settings& settings;
    // The profile is whole: a returning user's code is read, or a new user has chosen and named it. From
    // here on an output that is lost writes the code line where it can still be seen.
    bool profileWhole = false;
};

// What a page does when it is done.
enum class PageEnd { BackToPrompt, EndProgram };

// Runs the Shell from its window title to its end; returns the exit status (always 0).
int runShell(Console& console, const Settings& settings);

}  // namespace quorvale::shell
