// QuorvaleHalcyra: the Guide on the platform's console.
#include "config/settings.h"
#include "console/platform_console.h"
#include "guide/guide.h"

int main() {
    auto console = quorvale::makePlatformConsole();
    return quorvale::guide::runGuide(*console, quorvale::builtInSettings());
}
