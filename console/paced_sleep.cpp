// Paced waits: absolute deadlines, so neither a signal nor a late wake-up shifts the pace.
#include "console/paced_sleep.h"

namespace quorvale {
namespace {

constexpr std::int64_t kNsPerMs = 1000000;

}  // namespace

PacedSleep::PacedSleep(PaceClock& clock) : clock_(clock), fromNs_(clock.nowNs()) {}

void PacedSleep::mark() { fromNs_ = clock_.nowNs(); }

void PacedSleep::sleep(int ms) {
    if (ms <= 0) return;
    const std::int64_t deadline = fromNs_ + static_cast<std::int64_t>(ms) * kNsPerMs;
    const std::int64_t now = clock_.nowNs();
    if (deadline <= now) {
        // Already over (the program was busy): the wait ends now, and so does the next one's start.
        fromNs_ = now;
        return;
    }
    clock_.sleepUntilNs(deadline);
    // The deadline, not the wake-up: a wait that follows makes up for a late wake-up.
    fromNs_ = deadline;
}

}  // namespace quorvale
