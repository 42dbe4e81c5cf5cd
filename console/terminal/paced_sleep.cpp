// Paced waits: absolute deadlines on CLOCK_MONOTONIC, so neither a signal nor a late wake-up shifts the pace.
#include "console/terminal/paced_sleep.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace quorvale::terminal {
namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kNsPerMs = 1000000;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

timespec toTimespec(std::int64_t ns) {
    timespec result{};
    result.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    result.tv_nsec = static_cast<long>(ns % kNsPerSecond);
    return result;
}

// Sleeping ends this much before the deadline and the rest is spun: a wake-up from a timer comes a
// few hundred microseconds late on a busy or virtual machine, and a wait that is always late drifts.
constexpr std::int64_t kSpinNs = 1000000;

void sleepUntil(std::int64_t deadlineNs) {
#if defined(_POSIX_CLOCK_SELECTION) && _POSIX_CLOCK_SELECTION > 0
    // An absolute deadline: after a signal the same call simply goes on waiting for the same moment.
    const timespec deadline = toTimespec(deadlineNs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
#else
    // No absolute sleep here (macOS): sleep what is left, measured again after every interruption.
    for (std::int64_t left = deadlineNs - monotonicNs(); left > 0; left = deadlineNs - monotonicNs()) {
        const timespec request = toTimespec(left);
        nanosleep(&request, nullptr);
    }
#endif
}

}  // namespace

PacedSleep::PacedSleep() : fromNs_(monotonicNs()) {}

void PacedSleep::mark() { fromNs_ = monotonicNs(); }

void PacedSleep::sleep(int ms) {
    if (ms <= 0) return;
    const std::int64_t deadline = fromNs_ + static_cast<std::int64_t>(ms) * kNsPerMs;
    const std::int64_t now = monotonicNs();
    if (deadline <= now) {
        // Already over (the program was busy): the wait ends now, and so does the next one's start.
        fromNs_ = now;
        return;
    }
    if (deadline - now > kSpinNs) sleepUntil(deadline - kSpinNs);
    while (monotonicNs() < deadline) {
    }
    // The deadline, not the wake-up: a wait that follows makes up for a late wake-up.
    fromNs_ = deadline;
}

}  // namespace quorvale::terminal
