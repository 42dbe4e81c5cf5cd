// Quorvale, the Shell: runs on the platform's console with the built-in settings.
#include "config/settings.h"
#include "console/run_program.h"
#include "shell/shell.h"

int main() {
    return quorvale::runOnPlatformConsole("Quorvale", [](quorvale::Console& console) {
        return quorvale::shell::runShell(console, quorvale::builtInSettings());
    });
}
