// Installing the terminal backend's signal handlers.
#pragma once

#include <csignal>

namespace quorvale::terminal {

// The signals that stop the program: Ctrl+Z, and a read or a change of modes from the background.
inline constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Installs the handler for the signal unless the caller chose to ignore it (nohup, a background job).
// The stopping signals are held off while the handler runs, so no stop comes
// in the middle of putting the terminal back or setting it again. flags are sigaction's (SA_RESTART).
void installUnlessIgnored(int signal, void (*handler)(int), int flags);

}  // namespace quorvale::terminal
