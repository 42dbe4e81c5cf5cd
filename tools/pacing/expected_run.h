// The waits a run should show on the terminal, read off the same run on the scripted console.
#pragma once

#include <string>
#include <vector>

#include "console/scripted_console.h"

namespace quorvale::pacing {

// One wait as the terminal shows it: the text shown last before it and how long it should last.
struct ExpectedWait {
    std::string shownBefore;  // UTF-8 with "\r\n" line ends, as the terminal receives it
    int ms = 0;
    int sleeps = 0;  // sleeps that make it up: waits in a row, or a character typed in two bytes
};

struct ExpectedRun {
    std::vector<ExpectedWait> waits;
    std::string shownAtEnd;  // text written after the last wait; empty when the run ends with a wait

    long long totalMs() const;
};

// Every wait follows the text written since the wait before it. A wait with nothing shown since (one
// right after another, or after the lead byte of a character the terminal holds back) lengthens the
// wait before it: nothing on the terminal marks where one ends and the next begins. Command output
// (clearing, the pause prompt) is not part of the text; it is skipped where the text is looked for.
ExpectedRun expectedRun(const std::vector<ScriptedConsole::Event>& events);

}  // namespace quorvale::pacing
