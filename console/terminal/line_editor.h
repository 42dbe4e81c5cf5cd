// Line editing done by the program on a terminal in non-canonical mode: what a key does to the line and the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_input.h"

namespace quorvale::terminal {

// Columns a UTF-8 character takes on a terminal: 2 for wide (East Asian) characters, else 1.
int characterColumns(std::string_view utf8);

// One line being typed. Printable characters are inserted at the end; Backspace takes back one
// character (a wide one with both its columns), Ctrl+U the whole line, Enter ends the line, Ctrl+D on
// an empty line ends the input; every other control key and escape sequence is ignored. A hidden line
// (a password) edits the same and shows nothing but the line end.
class LineEditor {
public:
    enum class State { Editing, LineDone, InputEnded };

    struct Step {
        std::string echo;  // UTF-8 for the terminal
        State state = State::Editing;
    };

    explicit LineEditor(bool hidden) : hidden_(hidden) {}

    Step feed(const Key& key);

    // The finished line in UTF-8, with its line feed.
    std::string line() const;

    // What the line shows on the terminal, from its first column to the cursor: to draw it again (after
    // a stop, say). Nothing for a hidden line.
    std::string visibleLine() const;

private:
    std::string eraseColumns(int columns) const;

    bool hidden_;
    std::vector<std::string> characters_;  // UTF-8, one entry per character
};

}  // namespace quorvale::terminal
