// VossmereLauncher: runs the Launcher on the platform's console.
#include "console/platform_console.h"
#include "launcher/launcher.h"

int main() { return quorvale::launcher::runLauncher(*quorvale::makePlatformConsole()); }
