// The frame of every program's main: the platform's console, and a clean end when something escapes.
#pragma once

#include <functional>

#include "console/console.h"

namespace quorvale {

// Runs the program on the platform's console and returns its status. Whatever escapes it
// (std::exception or anything else) ends it cleanly: the console is put away first (the terminal as
// it was found), then one line naming the program and the error goes to stderr, and the status is 1.
int runOnPlatformConsole(const char* programName, const std::function<int(Console&)>& program);

}  // namespace quorvale
