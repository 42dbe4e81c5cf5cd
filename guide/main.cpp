// QuorvaleHalcyra: the Guide on the platform's console.
#include "config/settings.h"
#include "console/run_program.h"
#include "guide/guide.h"

int main() {
    return quorvale::runOnPlatformConsole("QuorvaleHalcyra", [](quorvale::Console& console) {
        return quorvale::guide::runGuide(console, quorvale::builtInSettings());
    });
}
