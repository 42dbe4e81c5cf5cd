// Scripted backend: records every event; nothing waits for real.
#include "console/scripted_console.h"

#include "console/command.h"

namespace quorvale {
namespace {

const char* answerName(int answer) {
    if (answer == box::kAnswerOk) return "OK";
    return answer == box::kAnswerUnasked ? "unasked" : "Cancel";
}

}  // namespace

// The answers are copied into a deque that box() consumes from the front, one per OK/Cancel box,
// in the order given.
ScriptedConsole::ScriptedConsole(std::string input, std::vector<int> boxAnswers, std::time_t start)
    : input_(std::move(input)), answers_(boxAnswers.begin(), boxAnswers.end()), clock_(start) {}

// Every new event passes through here, so eventLimit_ caps the number of entries. At the limit the
// throw leaves events_ unchanged. Text merged into an earlier write adds no entry and so is not
// checked.
void ScriptedConsole::record(Event event) {
    if (events_.size() >= eventLimit_) throw ScriptExhausted("event limit reached");
    events_.push_back(std::move(event));
}

void ScriptedConsole::write(std::string_view gbk) {
    // An empty write records nothing, so writes on either side of it still merge into one entry.
    if (gbk.empty()) return;
    // Consecutive writes merge, so a transcript holds one entry per run of text.
    if (!events_.empty() && events_.back().kind == Kind::Write) {
        events_.back().text.append(gbk);
        return;
    }
    record({Kind::Write, std::string(gbk), {}, 0, 0});
}

void ScriptedConsole::command(std::string_view line) {
    // Only lines that parseCommand accepts are recorded; any other line throws and leaves the
    // events untouched.
    if (!parseCommand(line)) throw BadCommand("no backend carries out the command \"" + std::string(line) + "\"");
    record({Kind::Command, std::string(line), {}, 0, 0});
}

void ScriptedConsole::sleep(int ms) {
    // Every call is recorded, but only positive waits count toward the total. For example,
    // sleep(-5) then sleep(30) gives two events and a total of 30.
    record({Kind::Sleep, {}, {}, 0, ms});
    if (ms > 0) elapsedMs_ += ms;
}

int ScriptedConsole::box(std::string_view text, std::string_view caption, unsigned type) {
    int result = box::kAnswerOk;
    // Only OK/Cancel boxes take a scripted answer; any other box answers OK and leaves the queue
    // alone.
    if ((type & box::kButtonMask) == box::kOkCancel) {
        if (answers_.empty()) throw ScriptExhausted("no answer left for box: " + std::string(text));
        result = answers_.front();
        answers_.pop_front();
    }
    record({Kind::Box, std::string(text), std::string(caption), type, result});
    return result;
}

void ScriptedConsole::hideInput(bool hidden) { record({Kind::Hide, {}, {}, 0, hidden ? 1 : 0}); }

// One string of all events in order. For example, a write "Hi", a cls command, sleep(500) and an
// answered box give "Hi[cls][sleep 500][box Cap|Sure?] -> OK".
std::string ScriptedConsole::transcript() const {
    std::string out;
    for (const Event& e : events_) {
        switch (e.kind) {
        case Kind::Write:
            out += e.text;
            break;
        case Kind::Command:
            out += "[" + e.text + "]";
            break;
        case Kind::Sleep:
            out += "[sleep " + std::to_string(e.value) + "]";
            break;
        case Kind::Box:
            out += "[box " + e.caption + "|" + e.text + "] -> " + answerName(e.value);
            break;
        case Kind::Hide:
            out += e.value ? "[hide input]" : "[show input]";
            break;
        }
    }
    return out;
}

// Only written text and exactly "cls" show here; any other command, including "cls" with an
// argument, leaves no mark.
std::string ScriptedConsole::screenText() const {
    std::string out;
    for (const Event& e : events_) {
        if (e.kind == Kind::Write) out += e.text;
        if (e.kind == Kind::Command && e.text == "cls") out += "[cls]";
    }
    return out;
}

std::vector<std::string> ScriptedConsole::commands() const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        if (e.kind == Kind::Command) out.push_back(e.text);
    }
    return out;
}

long long ScriptedConsole::totalSleepMs() const { return elapsedMs_; }

}  // namespace quorvale
