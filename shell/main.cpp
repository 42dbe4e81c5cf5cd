// Quorvale, the Shell: runs on the platform's console with the built-in settings.
#include "config/settings.h"
#include "console/platform_console.h"
#include "shell/shell.h"

int main() {
    auto console = quorvale::makePlatformConsole();
    return quorvale::shell::runShell(*console, quorvale::builtInSettings());
}
