// Paced waits on a clock the test drives: where each wait's deadline falls.
#include "console/paced_sleep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quorvale {
namespace {

constexpr std::int64_t kMs = 1000000;

// Time stands still until the test moves it; a sleep ends at its deadline plus the set lateness.
class TestClock : public PaceClock {
public:
    std::int64_t nowNs() override { return now; }
    void sleepUntilNs(std::int64_t deadlineNs) override {
        deadlines.push_back(deadlineNs);
        now = deadlineNs + lateWakeNs;
    }

    std::int64_t now = 0;
    std::int64_t lateWakeNs = 0;
    std::vector<std::int64_t> deadlines;
};

struct Step {
    enum Kind { Sleep, Mark, Pass } kind;
    int ms;  // the wait (Sleep) or the time the program spends (Pass)
};

TEST(PacedSleep, DeadlinesCountFromTheLastOutputOrTheWaitBefore) {
    const struct {
        const char* name;
        std::int64_t lateWakeNs;
        std::vector<Step> steps;
        std::vector<std::int64_t> deadlines;  // ms after the start, one for each wait that blocked
    } cases[] = {
        {"waits in a row add up", 0, {{Step::Sleep, 100}, {Step::Sleep, 200}, {Step::Sleep, 300}}, {100, 300, 600}},
        {"a late wake-up does not shift the next deadline",
         400000,
         {{Step::Sleep, 100}, {Step::Sleep, 100}, {Step::Sleep, 100}},
         {100, 200, 300}},
        {"a wait begun late still ends its length after the output, and so does the next",
         0,
         {{Step::Pass, 30}, {Step::Sleep, 100}, {Step::Pass, 10}, {Step::Sleep, 100}},
         {100, 200}},
        {"a wait already over ends at once, and the next counts from then",
         0,
         {{Step::Pass, 150}, {Step::Sleep, 100}, {Step::Sleep, 50}},
         {200}},
        {"a wait over exactly now ends at once", 0, {{Step::Pass, 100}, {Step::Sleep, 100}}, {}},
        {"output restarts the count",
         0,
         {{Step::Sleep, 100}, {Step::Pass, 5}, {Step::Mark, 0}, {Step::Sleep, 100}},
         {100, 205}},
        {"waits of zero or less do nothing", 0, {{Step::Sleep, 0}, {Step::Sleep, -5}, {Step::Sleep, 10}}, {10}},
    };
    for (const auto& c : cases) {
        TestClock clock;
        clock.lateWakeNs = c.lateWakeNs;
        PacedSleep pace(clock);
        for (const Step& step : c.steps) {
            if (step.kind == Step::Sleep) pace.sleep(step.ms);
            if (step.kind == Step::Mark) pace.mark();
            if (step.kind == Step::Pass) clock.now += step.ms * kMs;
        }
        std::vector<std::int64_t> expected;
        for (std::int64_t ms : c.deadlines) expected.push_back(ms * kMs);
        EXPECT_EQ(clock.deadlines, expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvale
