// Expected waits matched against a recording: how long each one lasted on the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expected_run.h"
#include "pty_recording.h"

namespace quorvale::pacing {

struct MeasuredWait {
    ExpectedWait expected;
    // From the arrival of the text before the wait to the arrival of the next byte (or the program's
    // end); empty when the terminal has not shown both.
    std::optional<double> ms;
    // The text before the wait arrived no earlier than what follows the wait: it was held back.
    bool late = false;
};

struct Measurement {
    std::vector<MeasuredWait> waits;
    bool complete = false;  // every wait measured, and the program ended or the text after the last one shown
};

// Looks for each wait's text in the terminal's output, in order and past escape sequences.
Measurement measure(const ExpectedRun& expected, const Recording& recording);

// The figures of a measurement, over the waits that were measured.
struct Summary {
    std::size_t measured = 0;
    double worstDeviationMs = 0;  // the measured wait farthest from its value, signed
    std::size_t worstIndex = 0;
    double expectedTotalMs = 0;
    double measuredTotalMs = 0;
    std::vector<std::size_t> late;  // indexes of the waits whose text came late

    double driftMs() const { return measuredTotalMs - expectedTotalMs; }
    double driftPercent() const { return expectedTotalMs > 0 ? 100.0 * driftMs() / expectedTotalMs : 0; }
};

Summary summarize(const Measurement& measurement);

}  // namespace quorvale::pacing
