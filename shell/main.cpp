// Quorvale, the Shell: runs on the platform's console with the built-in settings.
#include "config/settings.h"
#include "console/run_program.h"
#include "shell/shell.h"
#include "suite/programs.h"

int main() {
    return quorvale::runOnPlatformConsole("Quorvale", quorvale::suite::kPrograms, [](quorvale::Console& console) {
        return quorvale::shell::runShell(console, quorvale::builtInSettings());
    });
}
