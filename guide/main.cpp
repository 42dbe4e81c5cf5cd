// QuorvaleHalcyra: the Guide on the platform's console.
#include "config/settings.h"
#include "console/run_program.h"
#include "guide/guide.h"
#include "suite/programs.h"

// The lambda builds the Guide with builtInSettings and hands runGuide's result, which is always 0,
// back to runOnPlatformConsole.
int main() {
    return quorvale::runOnPlatformConsole(
        "QuorvaleHalcyra", quorvale::suite::kPrograms,
        [](quorvale::Console& console) { return quorvale::guide::runGuide(console, quorvale::builtInSettings()); });
}
