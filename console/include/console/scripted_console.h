// Scripted backend for tests: input from a string, box answers from a list, a virtual clock,
// and a transcript of every event that renders as readable text.
#pragma once

#include <cstddef>
#include <ctime>
#include <deque>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"

namespace quorvale {

// Thrown when a run asks for more than its script holds (a box answer, or too many events).
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown for a command line no backend would carry out (see parseCommand): a typo fails the test.
struct BadCommand : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class ScriptedConsole : public Console {
public:
    enum class Kind { Write, Command, Sleep, Box, Hide };

    struct Event {
        Kind kind;
        std::string text;     // Write: bytes; Command: the line; Box: the text
        std::string caption;  // Box only
        unsigned type = 0;    // Box only
        int value = 0;        // Sleep: ms; Box: the answer; Hide: 1 hidden, 0 shown
    };

    explicit ScriptedConsole(std::string input = {}, std::vector<int> boxAnswers = {}, std::time_t start = 1750000000);

    void write(std::string_view gbk) override;
    std::istream& in() override { return input_; }
    void command(std::string_view line) override;  // throws BadCommand
    void sleep(int ms) override;
    // OK-only boxes answer OK by themselves; OK/Cancel boxes take the next listed answer.
    int box(std::string_view text, std::string_view caption, unsigned type) override;
    std::time_t now() override { return clock_ + static_cast<std::time_t>(elapsedMs_ / 1000); }
    void hideInput(bool hidden) override;

    // Adds box answers for OK/Cancel boxes.
    void answer(int boxAnswer) { answers_.push_back(boxAnswer); }
    // Sets the virtual clock (calendar time at zero elapsed milliseconds).
    void setClock(std::time_t start) {
        clock_ = start;
        elapsedMs_ = 0;
    }
    // A run that records more events than this throws ScriptExhausted (catches endless loops).
    void setEventLimit(std::size_t limit) { eventLimit_ = limit; }

    const std::vector<Event>& events() const { return events_; }

    // Everything in order: writes as their bytes, "[cls]", "[sleep 100]", "[box 警告|text] -> OK".
    std::string transcript() const;
    // Only the bytes written, with "[cls]" for each clear (for comparing screens).
    std::string screenText() const;
    // The command lines in order.
    std::vector<std::string> commands() const;
    // The sum of every sleep.
    long long totalSleepMs() const;

private:
    void record(Event event);

    std::istringstream input_;
    std::deque<int> answers_;
    std::time_t clock_;
    long long elapsedMs_ = 0;
    std::size_t eventLimit_ = 2000000;
    std::vector<Event> events_;
};

}  // namespace quorvale
