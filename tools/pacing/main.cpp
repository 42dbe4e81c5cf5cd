// quorvale_pacing: runs the Story game and the Shell's studio credit on a pseudo-terminal and compares
// every wait the terminal shows with the wait the program asks for.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "console/scripted_console.h"
#include "expected_run.h"
#include "pacing_report.h"
#include "pty_recording.h"
#include "shell/shell.h"
#include "story/story.h"
#include "wait_measurement.h"

namespace {

using namespace quorvale;
using namespace quorvale::pacing;

// Time the terminal gets beyond the expected waits: start-up, the two key presses, the credit's end.
constexpr int kSlackMs = 10000;

using Events = std::vector<ScriptedConsole::Event>;

// The Story game's whole run, as the scripted console sees it.
Events storyEvents() {
    ScriptedConsole console;
    story::runStory(console);
    return console.events();
}

// The Shell's opening up to the line end that closes the typed studio credit.
Events creditEvents() {
    // Without input the Shell ends at its first read; the opening before it is all that is needed.
    ScriptedConsole console;
    shell::runShell(console, builtInSettings());
    Events events = console.events();
    const auto lineEnd = std::find_if(events.begin(), events.end(), [](const ScriptedConsole::Event& event) {
        return event.kind == ScriptedConsole::Kind::Write && event.text.find('\n') != std::string::npos;
    });
    if (lineEnd != events.end()) events.erase(lineEnd + 1, events.end());
    return events;
}

bool benchmark(const std::string& title, const std::string& program, const Events& events) {
    const ExpectedRun expected = expectedRun(events);
    const Recording recording = record(
        program, [&](const Recording& sofar) { return measure(expected, sofar).complete; },
        static_cast<int>(expected.totalMs()) + kSlackMs);
    return report(std::cout, title + " (" + program + ")", measure(expected, recording));
}

}  // namespace

int main() {
    bool met = benchmark("Tarrowby, the whole run", QUORVALE_STORY_PATH, storyEvents());
    met = benchmark("Quorvale, the typed studio credit", QUORVALE_SHELL_PATH, creditEvents()) && met;
    reportVerdict(std::cout, met);
    return 0;  // a benchmark: the verdict is printed, not returned
}
