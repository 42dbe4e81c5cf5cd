// Waits counted from the moment the last output reached the screen, on a clock each backend gives.
#pragma once

#include <cstdint>

namespace quorvale {

// The clock a PacedSleep reads and waits on, in nanoseconds: the backend's precise clock, or a test's own.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual std::int64_t nowNs() = 0;
    // Returns once the clock reads the deadline or later.
    virtual void sleepUntilNs(std::int64_t deadlineNs) = 0;
};

// A wait of n ms ends n ms after the preceding output was handed to the screen, or n ms after the
// preceding wait ended when nothing came in between. The time spent converting and writing is thus
// not added on top of every wait, and a late wake-up is made up by the next wait of a run, so a long
// run of writes and waits keeps its pace instead of drifting.
class PacedSleep {
public:
    explicit PacedSleep(PaceClock& clock);  // until the first mark, waits count from here

    // Output was just handed to the screen, or input just taken from it: the next wait counts from now.
    void mark();

    // Blocks until ms after the mark; returns at once for 0 or less, or when that moment has already
    // passed. Where the wait ends is the mark for a wait that follows directly.
    void sleep(int ms);

private:
    PaceClock& clock_;
    std::int64_t fromNs_;  // time the next wait counts from
};

}  // namespace quorvale
