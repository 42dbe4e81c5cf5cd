// The frame of every program's main: the platform's console, and a clean end when something escapes.
#pragma once

#include <functional>

#include "console/command.h"
#include "console/console.h"

namespace quorvale {

// Runs the program on the platform's console and returns its status. Once the console is put away (the
// terminal as it was found), its final step follows: the program started last on this terminal takes the
// process over, or, when the output was lost, the process ends as SIGPIPE ends it (its reader gone) or with
// a line on stderr that names the failure and a status that is not 0 (a write refused). Whatever else
// escapes the program (std::exception or anything else) ends it cleanly: the console is put away first,
// then one line naming the program and the error goes to stderr, and the status is 1.
// suitePrograms: the programs of the suite, which "start" runs from beside this one.
int runOnPlatformConsole(const char* programName, const SuitePrograms& suitePrograms,
                         const std::function<int(Console&)>& program);

}  // namespace quorvale
