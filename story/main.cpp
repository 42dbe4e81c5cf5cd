// Tarrowby: the Story game on the platform's console.
#include "console/run_program.h"
#include "story/story.h"
#include "suite/programs.h"

int main() {
    return quorvale::runOnPlatformConsole("Tarrowby", quorvale::suite::kPrograms, [](quorvale::Console& console) {
        return quorvale::story::runStory(console);
    });
}
