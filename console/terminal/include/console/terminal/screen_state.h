// What the screen holds that the console must know again: the title and the colours set (put back after a
// stop or a program run here), and what the cursor's row shows (the prompt the line editor lays a line after).
#pragma once

#include <string>
#include <string_view>

#include "console/command.h"
#include "console/terminal/terminal_output.h"

namespace quorvale::terminal {

class ScreenState {
public:
    explicit ScreenState(OutputRouter& output) : output_(output) {}

    // The program wrote text that went out as this (UTF-8; a lead byte held for its trail is not in it yet);
    // endsLine: the text ended with a line end.
    void noteWritten(std::string_view utf8, bool endsLine);
    // The cursor is at the start of an empty row (a line read ended, the screen cleared, a box left lines).
    void noteLineStart();
    bool atLineStart() const { return atLineStart_; }
    // UTF-8 shown on the cursor's row since the last line end.
    const std::string& promptRow() const { return promptRow_; }
    // The cursor's row drawn again from its start: what the page wrote on it (a pause's prompt).
    void redrawRow();

    // "cls": the screen and its scrollback cleared; a terminal without escapes gets a line feed at least.
    void clear();
    // "title X" (UTF-8), the terminal's own title kept to come back at the end.
    void setTitle(std::string_view utf8);
    // "color BF": the new colours, and the rest of the screen erased in them so it takes the background.
    void setColors(const ConsoleColors& colors);
    // Title and colours set again, the cursor on a fresh row: a program run on this terminal has ended.
    void putBackAfterProgram();

private:
    // The title's sequence sent, the terminal's own title kept first.
    void showTitle(std::string titleSequence);
    // Title and colours as they are now, to be set again after a stop.
    void noteResumeSequence();

    OutputRouter& output_;
    std::string promptRow_;
    bool atLineStart_ = true;
    std::string titleSequence_;  // the window title's sequence as last sent (UTF-8); empty before any title
    std::string colors_;         // SGR sequence, as last set
};

}  // namespace quorvale::terminal
