// Paced waits: absolute deadlines on CLOCK_MONOTONIC, so neither a signal nor a late wake-up shifts the pace.
#include "console/terminal/paced_sleep.h"

#include <time.h>

#include <cerrno>

namespace quorvale::terminal {
namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kNsPerMs = 1000000;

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

}  // namespace quorvale::terminal
