// The screen's state kept by the console: the prompt row, the title and the colours, and putting them back.
#include "console/terminal/screen_state.h"

#include <utility>

#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/terminal_text.h"

namespace quorvale::terminal {

// Sets atLineStart_ even when stdout does not reach the screen. promptRow_ keeps only the text
// after the last line feed: "ab\ncd" leaves "cd", and a following "e" makes it "cde".
void ScreenState::noteWritten(std::string_view utf8, bool endsLine) {
    atLineStart_ = endsLine;
    if (!output_.stdoutReachesScreen()) return;
    const std::size_t lineEnd = utf8.rfind('\n');
    if (lineEnd == std::string_view::npos) {
        promptRow_ += utf8;
    } else {
        promptRow_ = utf8.substr(lineEnd + 1);
    }
}

void ScreenState::noteLineStart() {
    atLineStart_ = true;
    promptRow_.clear();
}

// With escapes, the row is rewritten in place after a carriage return and line erase; without
// them, it is repeated on a new line.
void ScreenState::redrawRow() {
    output_.show(output_.escapesAllowed() ? "\r" + std::string(sequence::kEraseLine) + promptRow_ : "\n" + promptRow_);
}

void ScreenState::clear() {
    if (output_.sendsEscapes()) {
        output_.send(clearSequence());
    } else {
        output_.separatePage();
    }
    noteLineStart();
}

void ScreenState::setTitle(std::string_view utf8) {
    if (!output_.sendsEscapes()) return;
    showTitle(sequence::windowTitle(utf8));
}

// The sequence is stored so that putBackAfterProgram can send it again. The title push goes out
// only when noteTitlePushed returns true.
void ScreenState::showTitle(std::string titleSequence) {
    titleSequence_ = std::move(titleSequence);
    if (noteTitlePushed()) output_.send(sequence::kPushTitle);
    output_.send(titleSequence_);
    noteResumeSequence();
}

void ScreenState::setColors(const ConsoleColors& colors) {
    if (!output_.sendsEscapes()) return;
    colors_ = colorSequence(colors);
    noteScreenChanged();
    output_.send(colors_ + std::string(sequence::kEraseBelow));
    noteResumeSequence();
}

// A title or colours never set stay empty and send nothing.
void ScreenState::putBackAfterProgram() {
    if (!titleSequence_.empty()) showTitle(titleSequence_);
    if (!colors_.empty()) {
        noteScreenChanged();
        output_.send(colors_);
    }
    noteLineStart();
}

// Title push and title, then colours, encoded for the terminal; empty when neither was set.
void ScreenState::noteResumeSequence() {
    std::string resume;
    if (!titleSequence_.empty()) resume = std::string(sequence::kPushTitle) + titleSequence_;
    setResumeSequence(output_.edge().encode(resume + colors_));
}

}  // namespace quorvale::terminal
