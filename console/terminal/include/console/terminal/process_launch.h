// Starting programs without a shell: helpers detached, programs of the suite run on this terminal as a job of
// their own or in place of this process; the program's folder and environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/start_target.h"

namespace quorvale::terminal {

// The variable of a started program's environment that carries the keys typed ahead for it (in hex), so
// that they reach it before anything typed later.
constexpr const char* kTypedAheadVariable = "QUORVALE_TYPED_AHEAD";

// The keys handed on to this program (kTypedAheadVariable), taken out of the environment so they reach
// no program after it; empty when none came.
std::string takeTypedAhead();

// The folder of the running executable; empty when the system does not tell.
std::string programDirectory();

// What "start" needs to know of the environment: tmux, a graphical display, the system.
StartEnvironment currentStartEnvironment();

bool fileExists(const std::string& path);
bool isExecutableFile(const std::string& path);

// How long a helper that has not ended yet is watched for a failing exit before it counts as started.
constexpr int kHelperWatchMs = 300;

// Starts argv[0], looked up in PATH, with the given arguments: no shell, no zombie left, its standard
// streams on /dev/null so it neither takes keys nor writes over the screen. It counts as started once it
// runs and has not failed (ended with a status other than 0, or by a signal) within kHelperWatchMs.
HelperOutcome startDetached(const std::vector<std::string>& argv);

// Runs the program at path on this terminal, with the same standard streams and the typed-ahead keys
// handed on, and waits for it. Where this process holds the terminal's foreground, the program runs as a
// job-control shell runs a job: a process group of its own holds the foreground meanwhile, so Ctrl+C
// and Ctrl+\ reach only it; a stop of it stops this process's job too, and fg goes on with it. After bg
// the user's shell keeps the terminal: the program goes on in the background until it reads the terminal,
// and one fg gives it the terminal again. Elsewhere
// it runs in this process group while this process ignores Ctrl+C and Ctrl+\.
// False when it could not be started.
bool runAsJob(const std::string& path, std::string_view typedAhead);

// Replaces this process with the program at path, with the typed-ahead keys handed on: same process, same
// terminal. Returns only when that fails.
void handOver(const std::string& path, std::string_view typedAhead);

}  // namespace quorvale::terminal
