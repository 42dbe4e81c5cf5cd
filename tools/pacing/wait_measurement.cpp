// Matching expected waits to timestamped terminal output.
#include "wait_measurement.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorvale::pacing {
namespace {

constexpr char kEscape = '\033';
constexpr char kBell = '\a';
constexpr std::string_view kStringTerminator = "\033\\";

// The printable text of the terminal's output, with where each of its bytes stands in the output.
struct VisibleText {
    std::string text;
    std::vector<std::size_t> rawIndex;
};

// Length of the escape sequence at the front: CSI up to its final byte, OSC up to BEL or ST, else
// ESC and one byte. An unfinished sequence runs to the end.
std::size_t escapeLength(std::string_view raw) {
    if (raw.size() < 2) return raw.size();
    if (raw[1] == '[') {
        std::size_t end = 2;
        while (end < raw.size() && !(raw[end] >= '@' && raw[end] <= '~')) ++end;
        return std::min(end + 1, raw.size());
    }
    if (raw[1] == ']') {
        const std::size_t bell = raw.find(kBell, 2);
        const std::size_t terminator = raw.find(kStringTerminator, 2);
        if (bell != std::string_view::npos && (terminator == std::string_view::npos || bell < terminator)) {
            return bell + 1;
        }
        return terminator == std::string_view::npos ? raw.size() : terminator + kStringTerminator.size();
    }
    return 2;
}

VisibleText visibleText(std::string_view raw) {
    VisibleText visible;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == kEscape) {
            i += escapeLength(raw.substr(i));
            continue;
        }
        visible.text += raw[i];
        visible.rawIndex.push_back(i);
        ++i;
    }
    return visible;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

Measurement measure(const ExpectedRun& expected, const Recording& recording) {
    const VisibleText visible = visibleText(recording.bytes);
    Measurement measurement;
    std::size_t searchFrom = 0;
    bool found = true;
    for (const ExpectedWait& wait : expected.waits) {
        MeasuredWait measured{wait, std::nullopt, false};
        const std::size_t at = found ? visible.text.find(wait.shownBefore, searchFrom) : std::string::npos;
        found = at != std::string::npos;
        if (found) {
            searchFrom = at + wait.shownBefore.size();
            const std::size_t lastBefore = visible.rawIndex[searchFrom - 1];
            const Clock::time_point before = recording.arrivalOf(lastBefore);
            std::optional<Clock::time_point> after = recording.exitedAt;
            if (lastBefore + 1 < recording.bytes.size()) after = recording.arrivalOf(lastBefore + 1);
            if (after) {
                measured.ms = msBetween(before, *after);
                measured.late = before >= *after;
            }
        }
        measurement.waits.push_back(measured);
    }
    // A run that ends with a wait is whole once the program has ended; one that goes on, once the text
    // after its last wait has shown.
    const bool allMeasured = !measurement.waits.empty() && measurement.waits.back().ms.has_value();
    const bool ended = expected.shownAtEnd.empty()
                           ? recording.exitedAt.has_value()
                           : visible.text.find(expected.shownAtEnd, searchFrom) != std::string::npos;
    measurement.complete = allMeasured && ended;
    return measurement;
}

Summary summarize(const Measurement& measurement) {
    Summary summary;
    for (std::size_t i = 0; i < measurement.waits.size(); ++i) {
        const MeasuredWait& wait = measurement.waits[i];
        if (!wait.ms) continue;
        const double deviation = *wait.ms - wait.expected.ms;
        if (summary.measured == 0 || std::fabs(deviation) > std::fabs(summary.worstDeviationMs)) {
            summary.worstDeviationMs = deviation;
            summary.worstIndex = i;
        }
        ++summary.measured;
        summary.expectedTotalMs += wait.expected.ms;
        summary.measuredTotalMs += *wait.ms;
        if (wait.late) summary.late.push_back(i);
    }
    return summary;
}

}  // namespace quorvale::pacing
