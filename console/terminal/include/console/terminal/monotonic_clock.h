// The terminal backend's clock for paced waits.
#pragma once

#include "console/paced_sleep.h"

namespace quorvale::terminal {

// CLOCK_MONOTONIC, slept on with absolute deadlines (resuming after signals) and the last millisecond spun.
PaceClock& monotonicClock();

}  // namespace quorvale::terminal
