// Line editing done by the program on a terminal in non-canonical mode: what a key does to the line and the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_input.h"

namespace quorvale::terminal {

// The keys the terminal's settings name for editing (`stty erase`, `kill`, `werase`); 0 for a key set to
// nothing. Backspace (DEL) and Ctrl+H always take back a character besides the erase key.
struct EditingKeys {
    char erase = 0x7f;
    char kill = 0x15;       // Ctrl+U
    char wordErase = 0x17;  // Ctrl+W
};

// The screen a line is edited on: its size (0 when unknown) and whether it takes escape sequences.
struct LineScreen {
    int columns = 0;
    int rows = 0;
    bool escapes = true;
};

// One line being typed after a prompt, edited as the console's line input is: typing inserts at the
// cursor (Insert switches to typing over), Backspace takes back the character before the cursor,
// Delete the one under it, Left/Right move by a character (a Chinese character, an emoji or a character
// with its marks whole), Home/End and Ctrl+A/Ctrl+E go to the ends, the erase/kill/werase keys take a
// character, the whole line or the word before the cursor, Up/Down recall the lines typed before. Tab, VT
// and FF go into the line, each shown as one blank. Enter ends the line, Ctrl+D on an empty line ends the
// input; every other control key and escape sequence is ignored. A hidden line (a password) edits the same
// and shows nothing but the line end, and recalls nothing.
//
// What is shown is always what writing the prompt and the line afresh would show, with exceptions that
// keep the terminal's cursor where the editor counts it whatever the terminal: C1 controls, U+2028 and
// U+2029 show as "?"; what terminals join or widen each in their own way is kept in the line but shown
// plainly: the zero-width joiner, the emoji and text variation selectors and a skin tone after a character
// are not written (a joined emoji shows as its parts), and a regional indicator shows as its letter (a
// flag as its two letters).
//
// The editor keeps where each character stands on the screen (rows wrap at the terminal's width, a wide
// character that does not fit at a row's end goes to the next row) and where the cursor is. Rows that
// scrolled off the top are not reached for: an edit there draws the prompt and the line afresh from the
// screen's top, and a cursor sent there stops at the top row. A screen without escapes (a dumb terminal) or
// of unknown size gets no cursor movement but backspaces and carriage returns; an edit on a row above the
// cursor's writes the prompt and the line afresh on a new row.
class LineEditor {
public:
    enum class State { Editing, LineDone, InputEnded };

    struct Step {
        std::string echo;  // UTF-8 for the terminal
        State state = State::Editing;
    };

    // prompt: what the cursor's row already shows before the line (UTF-8); history: the lines typed
    // before, oldest first (UTF-8, without line ends).
    explicit LineEditor(bool hidden, std::string_view prompt = {}, LineScreen screen = {}, EditingKeys keys = {},
                        std::vector<std::string> history = {});

    Step feed(const Key& key);

    // The terminal is now this size and has laid its rows out again: the prompt and the line are drawn
    // anew from the prompt's first row.
    std::string resize(int columns, int rows = 0);

    // The prompt and the line drawn whole again, from the start of an empty row (after something else
    // used the screen).
    std::string redraw();

    // The finished line in UTF-8, with its line feed.
    std::string line() const;
    // Where the cursor stands in the line: the number of bytes before it.
    std::size_t cursorByte() const;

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
    Cell cellOf(std::size_t glyph) const;
    int topRow() const;

    bool joinsPrevious(std::size_t character) const;
    std::size_t clusterEnd(std::size_t character) const;
    std::size_t clusterStart(std::size_t character) const;
    std::size_t wordStart(std::size_t character) const;

    std::string insert(const std::string& character);
    std::string edit(std::size_t from, std::size_t to, const std::vector<std::string>& with, std::size_t cursor);
    std::string moveCursor(std::size_t character);
    std::string recall(int step);

    std::string write(std::size_t fromGlyph, std::size_t toGlyph);
    std::string writeWithMarks(std::size_t fromGlyph, std::size_t toGlyph);
    bool reachWithoutEscapes(std::size_t glyph, std::string& out);
    bool moveToCell(Cell target, std::string& out);
    std::string moveTo(std::size_t glyph);
    std::string drawFrom(std::size_t glyph, Cell oldEnd);
    std::string drawAfresh();
    std::string placeCursor();

    bool hidden_;
    bool takesEscapes_;
    bool escapes_;  // cursor movement: the terminal takes escape sequences and its width is known
    int width_;
    int rows_;
    EditingKeys keys_;
    std::vector<std::string> history_;
    std::size_t recalled_;                 // the history line shown; history_.size() for the line typed
    std::vector<std::string> typed_;       // the line typed, kept while history lines are shown
    bool overwrite_ = false;               // Insert: typing replaces the character under the cursor
    std::vector<std::string> prompt_;      // UTF-8, one entry per character
    std::vector<std::string> characters_;  // UTF-8, one entry per character (code point)
    std::size_t at_ = 0;                   // the cursor: characters before it
    std::size_t shownAt_ = 0;              // the glyph the terminal's cursor stands before
    Cell cursor_;                          // where the terminal's cursor is
    int lowestRow_ = 0;                    // the lowest row written since the prompt's row was last on screen
};

// The terminal a line is typed on: its keys, its width, and where the echo goes.
class LineTerminal {
public:
    virtual ~LineTerminal() = default;
    // The next key, waited for; the redraw set is told of the terminal's events meanwhile.
    virtual Key nextKey() = 0;
    // The terminal's size now; 0 when unknown.
    virtual int columns() = 0;
    virtual int rows() { return 0; }
    // The editing keys its settings name.
    virtual EditingKeys editingKeys() { return {}; }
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
    // again; resized, they are laid out again for the new size. Lines typed visibly are kept for Up/Down
    // in later lines.
    std::size_t read(char* buffer, std::size_t size, bool hidden, std::string_view prompt);
    // Whether part of a line read is still to be handed out.
    bool holdsRest() const { return !rest_.empty(); }

private:
    LineTerminal& terminal_;
    std::string rest_;                  // UTF-8
    std::vector<std::string> history_;  // the lines typed (not hidden), oldest first, UTF-8 without line ends
};

}  // namespace quorvale::terminal
