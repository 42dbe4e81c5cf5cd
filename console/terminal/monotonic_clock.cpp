// CLOCK_MONOTONIC for paced waits: absolute deadlines, so a signal does not shift the wake-up.
#include "console/terminal/monotonic_clock.h"

#include <time.h>

#include <cerrno>

namespace quorvale::terminal {
namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;

// Sleeping ends this much before the deadline and the rest is spun: a wake-up from a timer comes a
// few hundred microseconds late on a busy or virtual machine, and a wait that is always late drifts.
constexpr std::int64_t kSpinNs = 1000000;

class MonotonicClock : public PaceClock {
public:
    std::int64_t nowNs() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
    }

    void sleepUntilNs(std::int64_t deadlineNs) override {
        if (deadlineNs - nowNs() > kSpinNs) {
            // An absolute deadline: after a signal the same call simply goes on waiting for the same moment.
            const std::int64_t wakeNs = deadlineNs - kSpinNs;
            timespec wake{};
            wake.tv_sec = static_cast<time_t>(wakeNs / kNsPerSecond);
            wake.tv_nsec = static_cast<long>(wakeNs % kNsPerSecond);
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
            }
        }
        while (nowNs() < deadlineNs) {
        }
    }
};

}  // namespace

PaceClock& monotonicClock() {
    static MonotonicClock clock;
    return clock;
}

}  // namespace quorvale::terminal
