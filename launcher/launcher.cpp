// The Launcher's entry: window title, five loading box runs, the greeting, then the edition loop.
#include "launcher/launcher.h"

#include "console/input.h"

namespace quorvale::launcher {

int runLauncher(Console& console) {
    Launcher l(console);
    try {
        l.con.command("title Vossmere Launcher");
        for (int run = 1; run <= 5; ++run) start(l.con);
        welcome(l);
        editionLoop(l);
    } catch (const InputEnded&) {
        // Input ended at the name, launch or edition read: end without starting anything.
    }
    return 0;
}

}  // namespace quorvale::launcher
