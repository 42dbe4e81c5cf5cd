// Printing measured waits: one row each, then worst deviation, cumulative drift, late output, verdict.
#include "pacing_report.h"

#include <cmath>
#include <cstdio>

#include "console/terminal/gbk_utf8.h"

namespace quorvale::pacing {
namespace {

constexpr std::size_t kLabelCharacters = 24;

// The pattern must take exactly one double; the result is cut to 63 bytes by the 64-byte buffer.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The start of the text before a wait, one line, line ends shown as "\n", cut after a few characters.
std::string label(const std::string& shown) {
    // Skipping '\r' makes each "\r\n" show as "\n". A character is counted at each byte that is
    // not a UTF-8 continuation byte, so a three-byte Chinese character counts once. On the 25th
    // character the text so far is returned with "...": thirty ASCII letters give the first 24 and
    // "...".
    std::string result;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r') continue;
        if (!terminal::isUtf8Continuation(static_cast<unsigned char>(shown[i])) && ++characters > kLabelCharacters)
            return result + "...";
        result += shown[i] == '\n' ? std::string("\\n") : std::string(1, shown[i]);
    }
    return result;
}

// The wait number is shown 1-based. Deviation is measured minus expected: expected 500 and
// measured 501.25 print +1.250. A wait with no measurement shows "-" in both columns.
void printRow(std::ostream& out, std::size_t index, const MeasuredWait& wait) {
    char row[96];
    // The count of sleeps is added only when a wait was made of more than one sleep.
    const std::string sleeps = wait.expected.sleeps > 1 ? " (" + std::to_string(wait.expected.sleeps) + " sleeps)" : "";
    if (wait.ms) {
        std::snprintf(row, sizeof row, "  %4zu %8d %11.3f %+10.3f  ", index + 1, wait.expected.ms, *wait.ms,
                      *wait.ms - wait.expected.ms);
    } else {
        std::snprintf(row, sizeof row, "  %4zu %8d %11s %10s  ", index + 1, wait.expected.ms, "-", "-");
    }
    out << row << (wait.late ? "LATE " : "") << label(wait.expected.shownBefore) << sleeps << '\n';
}

}  // namespace

bool report(std::ostream& out, const std::string& title, const Measurement& measurement) {
    out << title << ", times in ms\n";
    out << "     # expected    measured  deviation  shown before the wait\n";
    for (std::size_t i = 0; i < measurement.waits.size(); ++i) printRow(out, i, measurement.waits[i]);

    // The figures cover measured waits only. Worst deviation and drift are printed only when at
    // least one wait was measured.
    const Summary summary = summarize(measurement);
    out << "  waits measured: " << summary.measured << " of " << measurement.waits.size()
        << (measurement.complete ? "" : " (the run did not show everything expected)") << '\n';
    if (summary.measured > 0) {
        out << "  worst single deviation: " << format("%+.3f ms", summary.worstDeviationMs) << " (wait "
            << summary.worstIndex + 1 << ")\n";
        out << "  cumulative drift: " << format("%+.3f ms", summary.driftMs()) << " over "
            << format("%.0f ms", summary.expectedTotalMs) << " expected (" << format("%+.4f %%", summary.driftPercent())
            << ")\n";
    }
    out << "  output late (arrived only after the wait it precedes): ";
    if (summary.late.empty()) {
        out << "none\n";
    } else {
        out << "waits";
        // Late waits are listed 1-based and separated by commas.
        for (std::size_t i = 0; i < summary.late.size(); ++i) out << (i == 0 ? " " : ", ") << summary.late[i] + 1;
        out << '\n';
    }

    // The wait tolerance includes its bound, so +1.000 ms passes. The drift bound is strict, so
    // exactly 0.5 % fails.
    const bool withinWait = std::fabs(summary.worstDeviationMs) <= kWaitToleranceMs;
    const bool withinDrift = std::fabs(summary.driftPercent()) < kDriftTolerancePercent;
    // With no wait measured, deviation and drift both stay 0. The result then rests on
    // completeness and on no late output.
    const bool met = measurement.complete && withinWait && withinDrift && summary.late.empty();
    out << "  goals: every wait within " << format("%.0f ms", kWaitToleranceMs) << ": " << (withinWait ? "yes" : "NO")
        << "; drift under " << format("%.1f %%", kDriftTolerancePercent) << ": " << (withinDrift ? "yes" : "NO")
        << "; no late output: " << (summary.late.empty() ? "yes" : "NO")
        << "; run complete: " << (measurement.complete ? "yes" : "NO") << "\n\n";
    return met;
}

// The printed goals come from the same constants that report() checks.
void reportVerdict(std::ostream& out, bool allGoalsMet) {
    out << "verdict: " << (allGoalsMet ? "PASS" : "FAIL") << " (goals: every wait within "
        << format("%.0f ms", kWaitToleranceMs) << " of its value, cumulative drift under "
        << format("%.1f %%", kDriftTolerancePercent) << ", nothing written before a wait shown only after it)\n";
}

}  // namespace quorvale::pacing
