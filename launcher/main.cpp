// VossmereLauncher: runs the Launcher on the platform's console.
#include "console/run_program.h"
#include "launcher/launcher.h"
#include "suite/programs.h"

int main() {
    return quorvale::runOnPlatformConsole(
        "VossmereLauncher", quorvale::suite::kPrograms,
        [](quorvale::Console& console) { return quorvale::launcher::runLauncher(console); });
}
