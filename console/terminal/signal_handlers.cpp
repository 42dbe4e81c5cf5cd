// Installing a signal handler with the stopping signals held off while it runs.
#include "console/terminal/signal_handlers.h"

#include <csignal>

namespace quorvale::terminal {

void installUnlessIgnored(int signal, void (*handler)(int), int flags) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int stopping : kStoppingSignals) sigaddset(&action.sa_mask, stopping);
    // A handler that cannot be installed leaves the signal's default action, which is all that can be had.
    static_cast<void>(sigaction(signal, &action, nullptr));
}

}  // namespace quorvale::terminal
