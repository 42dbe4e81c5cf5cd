// The benchmark's printout: each wait expected against measured, the figures, and the verdict.
#pragma once

#include <ostream>
#include <string>

#include "wait_measurement.h"

namespace quorvale::pacing {

// The goals: every wait within this much of its value, and the cumulative drift under this share.
constexpr double kWaitToleranceMs = 1.0;
constexpr double kDriftTolerancePercent = 0.5;

// Prints the run's table and figures; true when the run was complete and met every goal.
bool report(std::ostream& out, const std::string& title, const Measurement& measurement);

// The closing line over all runs.
void reportVerdict(std::ostream& out, bool allGoalsMet);

}  // namespace quorvale::pacing
