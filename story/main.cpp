// Tarrowby: the Story game on the platform's console.
#include "console/platform_console.h"
#include "story/story.h"

int main() {
    auto console = quorvale::makePlatformConsole();
    return quorvale::story::runStory(*console);
}
