// Expected waits from a scripted run: GBK writes turned into what the terminal receives, sleeps summed.
#include "expected_run.h"

#include "console/terminal/gbk_utf8.h"

namespace quorvale::pacing {
namespace {

// The terminal's output processing turns each line feed into carriage return and line feed.
std::string withTerminalLineEnds(const std::string& text) {
    std::string result;
    for (char byte : text) {
        if (byte == '\n') result += '\r';
        result += byte;
    }
    return result;
}

}  // namespace

long long ExpectedRun::totalMs() const {
    long long total = 0;
    for (const ExpectedWait& wait : waits) total += wait.ms;
    return total;
}

ExpectedRun expectedRun(const std::vector<ScriptedConsole::Event>& events) {
    using Kind = ScriptedConsole::Kind;
    ExpectedRun run;
    terminal::Transcoder toTerminal(terminal::Encoding::Gbk, terminal::Encoding::Utf8);
    std::string shown;
    for (const ScriptedConsole::Event& event : events) {
        if (event.kind == Kind::Write) {
            shown += withTerminalLineEnds(toTerminal.convert(event.text));
        } else if (event.kind == Kind::Sleep && event.value > 0) {
            if (!shown.empty()) {
                run.waits.push_back({shown, event.value, 1});
                shown.clear();
            } else if (!run.waits.empty()) {
                run.waits.back().ms += event.value;
                ++run.waits.back().sleeps;
            }
            // A wait before anything was shown has no output to be measured from: not counted.
        }
    }
    run.shownAtEnd = shown;
    return run;
}

}  // namespace quorvale::pacing
