// Waits counted from the moment the last output reached the terminal, on the monotonic clock.
#pragma once

#include <cstdint>

namespace quorvale::terminal {

// A wait of n ms ends n ms after the preceding output was handed to the terminal, or n ms after the
// preceding wait ended when nothing came in between. The time spent converting and writing is thus
// not added on top of every wait, and a late wake-up is made up by the next wait of a run, so a long
// run of writes and waits keeps its pace instead of drifting.
class PacedSleep {
public:
    PacedSleep();  // until the first mark, waits count from here

    // Output was just handed to the terminal, or input just taken from it: the next wait counts from now.
    void mark();

    // Blocks until ms after the mark (resuming after signals); returns at once for 0 or less, or when
    // that moment has already passed. Where the wait ends is the mark for a wait that follows directly.
    void sleep(int ms);

private:
    std::int64_t fromNs_;  // monotonic time the next wait counts from, in nanoseconds
};

}  // namespace quorvale::terminal
