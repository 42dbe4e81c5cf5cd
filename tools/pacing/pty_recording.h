// A program run on a pseudo-terminal with the arrival time of every piece of its output.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::pacing {

using Clock = std::chrono::steady_clock;

struct Recording {
    // One read from the terminal: the bytes before `end` had all arrived at `at`.
    struct Arrival {
        std::size_t end;
        Clock::time_point at;
    };

    std::string bytes;  // everything the terminal received, escape sequences included
    std::vector<Arrival> arrivals;
    std::optional<Clock::time_point> exitedAt;  // when the program ended, if it did

    // When the byte at this index arrived; the index must be below bytes.size().
    Clock::time_point arrivalOf(std::size_t index) const;
};

// Runs the program on a fresh pseudo-terminal and timestamps each read of its output. Every pause
// prompt that shows up is answered with a key once the program reads keys raw. Stops when the program
// ends, when `enough` says the recording holds what is wanted (the program is then killed), or after
// timeoutMs.
Recording record(const std::string& program, const std::function<bool(const Recording&)>& enough, int timeoutMs);

}  // namespace quorvale::pacing
