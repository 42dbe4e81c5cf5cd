// Starting programs without a shell (helpers detached, siblings in the foreground); the program's folder and
// environment.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/start_target.h"

namespace quorvale::terminal {

// The folder of the running executable; empty when the system does not tell.
std::string programDirectory();

// What "start" needs to know of the environment: tmux, a graphical display, the system.
StartEnvironment currentStartEnvironment();

bool fileExists(const std::string& path);
bool isExecutableFile(const std::string& path);

// Starts argv[0], looked up in PATH, with the given arguments: no shell, not awaited, no zombie left,
// its standard streams on /dev/null so it neither takes keys nor writes over the screen.
// True once the helper runs; false when it could not be started (not found, not runnable).
bool startDetached(const std::vector<std::string>& argv);

// Runs the program at path in the foreground of this terminal, with the same standard streams, and
// waits for it; meanwhile Ctrl+C and Ctrl+\ reach only the program (this process ignores them).
// False when it could not be started.
bool runInForeground(const std::string& path);

// Replaces this process with the program at path: same process, same terminal. Returns only when
// that fails.
void replaceProcess(const std::string& path);

}  // namespace quorvale::terminal
