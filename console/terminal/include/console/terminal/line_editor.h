// Line editing done by the program on a terminal in non-canonical mode: what a key does to the line and the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_input.h"

namespace quorvale::terminal {

// Columns a UTF-8 character takes on a terminal: 0 for a combining mark, 2 for a wide (East Asian,
// emoji) one, else 1.
int characterColumns(std::string_view utf8);

// One line being typed after a prompt. Printable characters are added at the end, and so are Tab, VT
// and FF (each shown as one blank); Backspace takes back one character, Ctrl+U the whole line, Enter
// ends the line, Ctrl+D on an empty line ends the input; every other control key and escape sequence
// is ignored. A hidden line (a password) edits the same and shows nothing but the line end.
//
// The editor keeps where each character stands on the screen (rows wrap at the terminal's width, a
// wide character that does not fit at a row's end goes to the next row) and where the cursor is, so
// what it writes keeps the screen equal to the prompt and the line.
class LineEditor {
public:
    enum class State { Editing, LineDone, InputEnded };

    struct Step {
        std::string echo;  // UTF-8 for the terminal
        State state = State::Editing;
    };

    // prompt: what the cursor's row already shows before the line (UTF-8); columns: the terminal's
    // width, 0 when unknown (then rows are taken not to wrap). A terminal without escapes (a dumb one)
    // gets no cursor movement: an erase backs over the columns with backspaces and blanks them.
    explicit LineEditor(bool hidden, std::string_view prompt = {}, int columns = 0, bool escapes = true);

    Step feed(const Key& key);

    // The terminal is now this wide and has laid its rows out again: the prompt and the line are drawn
    // anew from the prompt's first row.
    std::string resize(int columns);

    // The prompt and the line drawn whole again, from the start of an empty row (after something else
    // used the screen).
    std::string redraw();

    // The finished line in UTF-8, with its line feed.
    std::string line() const;

private:
    struct Cell {
        int row = 0;     // from the prompt's first row
        int column = 0;  // the terminal's width: the row is full and the next character goes below
    };

    std::size_t glyphCount() const { return prompt_.size() + characters_.size(); }
    std::string glyph(std::size_t index) const;
    Cell after(Cell at, std::string_view glyph) const;
    Cell start(Cell at, std::string_view glyph) const;
    Cell layoutUpTo(std::size_t glyphs) const;
    std::string moveTo(Cell target);
    std::string drawFrom(std::size_t index);
    std::string erase(std::size_t keep);

    bool hidden_;
    bool escapes_;
    int width_;
    std::vector<std::string> prompt_;      // UTF-8, one entry per character
    std::vector<std::string> characters_;  // UTF-8, one entry per character
    Cell cursor_;                          // where the terminal's cursor is
};

// The terminal a line is typed on: its keys, its width, and where the echo goes.
class LineTerminal {
public:
    virtual ~LineTerminal() = default;
    // The next key, waited for; the redraw set is told of the terminal's events meanwhile.
    virtual Key nextKey() = 0;
    // The terminal's width now; 0 when unknown.
    virtual int columns() = 0;
    virtual void show(std::string_view utf8) = 0;
    // Whether the terminal takes escape sequences (not a dumb one).
    virtual bool takesEscapes() { return true; }
    // Told of each event while a key is awaited (resumed after Ctrl+Z and fg, resized); empty for nothing.
    virtual void setRedraw(EventRedraw redraw) { static_cast<void>(redraw); }
};

// Lines typed on a terminal and edited there, handed out as bytes (the source of an input stream).
class TypedLines {
public:
    explicit TypedLines(LineTerminal& terminal) : terminal_(terminal) {}

    // Up to size bytes of the line typed, reading a new line after the prompt when none is left; 0 once
    // the input ended. Resumed after a stop while a line is typed, the prompt and the line are drawn
    // again; resized, they are laid out again for the new width.
    std::size_t read(char* buffer, std::size_t size, bool hidden, std::string_view prompt);
    // Whether part of a line read is still to be handed out.
    bool holdsRest() const { return !rest_.empty(); }

private:
    LineTerminal& terminal_;
    std::string rest_;  // UTF-8
};

}  // namespace quorvale::terminal
