// The line editor's state machine, and where the prompt and the line stand on the terminal's rows.
#include "console/terminal/line_editor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "console/terminal/gbk_utf8.h"
#include "console/terminal/key_sequences.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/unicode_width.h"

namespace quorvale::terminal {
namespace {

constexpr char kBackspace = 0x08;    // Ctrl+H, sent as Backspace by some terminals
constexpr char kDelete = 0x7f;       // Backspace on most terminals
constexpr char kEndOfInput = 0x04;   // Ctrl+D
constexpr char kToLineStart = 0x01;  // Ctrl+A
constexpr char kToLineEnd = 0x05;    // Ctrl+E
constexpr int kTabStop = 8;          // a Tab in the prompt moves the cursor to the next multiple of this
constexpr int kUnlimited = std::numeric_limits<int>::max() / 2;
constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();
constexpr char kShownForControl[] = "?";

// Tab, VT and FF separate words as blanks do; in the line each shows as one blank.
bool isBlankControl(char c) { return c == '\t' || c == '\v' || c == '\f'; }

bool isBlank(const std::string& character) {
    return character.size() == 1 && (character.front() == ' ' || isBlankControl(character.front()));
}

std::uint32_t codePointOf(const std::string& character) {
    return decodeUtf8(character).value_or(static_cast<std::uint32_t>('?'));
}

// C1 controls and the line and paragraph separators: a terminal acts on them or shows nothing.
bool shownAsQuestionMark(std::uint32_t codePoint) {
    return (codePoint >= 0x80 && codePoint <= 0x9f) || codePoint == 0x2028 || codePoint == 0x2029;
}

// The zero-width joiner and the text and emoji variation selectors: whether a terminal joins the
// characters around them, and how wide it then draws them, differs from terminal to terminal.
bool joinerNotWritten(std::uint32_t codePoint) {
    return codePoint == 0x200d || codePoint == 0xfe0e || codePoint == 0xfe0f;
}

bool isRegionalIndicator(std::uint32_t codePoint) { return codePoint >= 0x1f1e6 && codePoint <= 0x1f1ff; }

// The skin tones, drawn joined with the emoji before them by some terminals and beside it by others.
bool isSkinTone(std::uint32_t codePoint) { return codePoint >= 0x1f3fb && codePoint <= 0x1f3ff; }

// UTF-8 text cut into characters; a byte that starts none stands alone.
std::vector<std::string> splitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(static_cast<unsigned char>(text[at])));
        length = std::min(length, text.size() - at);
        characters.emplace_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

int widthOf(int columns) { return columns > 0 ? columns : kUnlimited; }

}  // namespace

LineEditor::LineEditor(bool hidden, std::string_view prompt, LineScreen screen, EditingKeys keys,
                       std::vector<std::string> history)
    : hidden_(hidden),
      takesEscapes_(screen.escapes),
      // A terminal of unknown size is erased as a dumb one is: no cursor movement counted in columns.
      escapes_(screen.escapes && screen.columns > 0),
      width_(widthOf(screen.columns)),
      rows_(screen.rows),
      keys_(keys),
      history_(std::move(history)),
      recalled_(history_.size()),
      prompt_(splitCharacters(prompt)) {
    shownAt_ = prompt_.size();
    cursor_ = layoutUpTo(prompt_.size());
    lowestRow_ = cursor_.row;
}

LineEditor::Step LineEditor::feed(const Key& key) {
    Step step;
    const std::size_t size = characters_.size();
    switch (key.kind) {
    case Key::Kind::Enter:
        step.echo = moveCursor(size) + "\n";
        step.state = State::LineDone;
        break;
    case Key::Kind::Gone:
        step.state = State::InputEnded;
        break;
    case Key::Kind::Character:
        step.echo = insert(key.text);
        break;
    case Key::Kind::Control: {
        const char control = key.text.empty() ? '\0' : key.text.front();
        const auto is = [control](char setting) { return setting != '\0' && control == setting; };
        if (is(keys_.erase) || control == kDelete || control == kBackspace) {
            if (at_ > 0) step.echo = edit(at_ - 1, at_, {}, at_ - 1);
        } else if (is(keys_.kill)) {
            if (size > 0) step.echo = edit(0, size, {}, 0);
        } else if (is(keys_.wordErase)) {
            if (at_ > 0) step.echo = edit(wordStart(at_), at_, {}, wordStart(at_));
        } else if (isBlankControl(control)) {
            step.echo = insert(key.text);
        } else if (control == kToLineStart) {
            step.echo = moveCursor(0);
        } else if (control == kToLineEnd) {
            step.echo = moveCursor(size);
        } else if (control == kEndOfInput && size == 0) {
            step.state = State::InputEnded;
        }
        break;
    }
    case Key::Kind::Other:
        switch (namedKey(key.text)) {
        case NamedKey::Left:
            if (at_ > 0) step.echo = moveCursor(clusterStart(at_ - 1));
            break;
        case NamedKey::Right:
            if (at_ < size) step.echo = moveCursor(clusterEnd(at_));
            break;
        case NamedKey::Home:
            step.echo = moveCursor(0);
            break;
        case NamedKey::End:
            step.echo = moveCursor(size);
            break;
        case NamedKey::Delete:
            if (at_ < size) step.echo = edit(at_, clusterEnd(at_), {}, at_);
            break;
        case NamedKey::Insert:
            overwrite_ = !overwrite_;
            break;
        case NamedKey::Up:
            step.echo = recall(-1);
            break;
        case NamedKey::Down:
            step.echo = recall(1);
            break;
        case NamedKey::ShiftTab:
        case NamedKey::Unnamed:
            break;
        }
        break;
    case Key::Kind::Escape:
        break;
    }
    return step;
}

std::string LineEditor::resize(int columns, int rows) {
    const int width = widthOf(columns);
    const bool reflowed = width != width_;
    rows_ = rows;
    if (!reflowed) return {};
    width_ = width;
    const bool movedBefore = escapes_;
    escapes_ = takesEscapes_ && columns > 0;
    if (hidden_) return {};
    if (!escapes_) return drawAfresh();
    if (!movedBefore) return "\r\n" + redraw();
    // A terminal that lays wrapped rows out again keeps the cursor at its character.
    cursor_ = cellOf(shownAt_ == kNowhere ? glyphCount() : shownAt_);
    lowestRow_ = std::max(cursor_.row, layoutUpTo(glyphCount()).row);
    return drawFrom(0, layoutUpTo(glyphCount()));
}

std::string LineEditor::redraw() {
    if (hidden_) return {};
    cursor_ = Cell{};
    lowestRow_ = 0;
    shownAt_ = kNowhere;
    if (!escapes_) return drawAfresh();
    return "\r" + drawFrom(0, {});
}

std::string LineEditor::line() const {
    std::string text;
    for (const std::string& character : characters_) text += character;
    return text + "\n";
}

std::size_t LineEditor::cursorByte() const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < at_; ++i) bytes += characters_[i].size();
    return bytes;
}

// The prompt's characters as they are, then the line's as they are shown.
std::string LineEditor::glyph(std::size_t index) const {
    if (index < prompt_.size()) return prompt_[index];
    const std::string& character = characters_[index - prompt_.size()];
    if (isBlankControl(character.front())) return " ";
    const std::uint32_t codePoint = codePointOf(character);
    if (shownAsQuestionMark(codePoint)) return kShownForControl;
    if (joinerNotWritten(codePoint) || (isSkinTone(codePoint) && joinsPrevious(index - prompt_.size()))) return {};
    // A regional indicator (half a flag) is one column on some terminals, two on others, and a pair of
    // them two or four: each is shown as its letter.
    if (isRegionalIndicator(codePoint)) return std::string(1, static_cast<char>('A' + (codePoint - 0x1f1e6)));
    return character;
}

// Where the terminal puts a glyph written at `at`: a glyph wider than what is left of the row goes to
// the start of the next one (a combining mark stays in the cell before it).
LineEditor::Cell LineEditor::start(Cell at, std::string_view glyph) const {
    const int columns = characterColumns(glyph);
    if (columns > 0 && at.column > 0 && at.column + columns > width_) return {at.row + 1, 0};
    return at;
}

// The cursor after a glyph written at `at`.
LineEditor::Cell LineEditor::after(Cell at, std::string_view glyph) const {
    if (glyph == "\t") {
        const int stop = std::min((at.column / kTabStop + 1) * kTabStop, width_ - 1);
        return {at.row, std::max(at.column, stop)};
    }
    Cell end = start(at, glyph);
    end.column = std::min(end.column + characterColumns(glyph), width_);
    return end;
}

// The cursor after the first `glyphs` glyphs written from the start of the prompt's row.
LineEditor::Cell LineEditor::layoutUpTo(std::size_t glyphs) const {
    Cell at;
    for (std::size_t i = 0; i < glyphs; ++i) at = after(at, glyph(i));
    return at;
}

// Where the cursor stands before a glyph: where that glyph goes, or after the last one.
LineEditor::Cell LineEditor::cellOf(std::size_t glyph) const {
    const Cell at = layoutUpTo(glyph);
    return glyph < glyphCount() ? start(at, this->glyph(glyph)) : at;
}

// The first row still on the screen: rows above it scrolled off the top. Once the lowest row written is
// as far below the prompt's row as the screen is high, the screen has scrolled and that row is at its
// bottom, wherever the prompt began.
int LineEditor::topRow() const { return rows_ > 0 ? std::max(0, lowestRow_ - (rows_ - 1)) : 0; }

// Whether a character is drawn with the one before it as one: a mark or joiner after it, what follows a
// zero-width joiner, a skin tone after it, the second of a pair of regional indicators (a flag).
bool LineEditor::joinsPrevious(std::size_t character) const {
    if (character == 0 || character >= characters_.size()) return false;
    if (characterColumns(characters_[character]) == 0) return true;
    const std::uint32_t previous = codePointOf(characters_[character - 1]);
    if (previous == 0x200d) return true;
    const std::uint32_t codePoint = codePointOf(characters_[character]);
    if (isSkinTone(codePoint)) return !isBlank(characters_[character - 1]) && !isSkinTone(previous);
    if (!isRegionalIndicator(codePoint)) return false;
    std::size_t run = 0;
    while (run < character && isRegionalIndicator(codePointOf(characters_[character - 1 - run]))) ++run;
    return run % 2 == 1;
}

std::size_t LineEditor::clusterEnd(std::size_t character) const {
    std::size_t end = character + 1;
    while (end < characters_.size() && joinsPrevious(end)) ++end;
    return end;
}

std::size_t LineEditor::clusterStart(std::size_t character) const {
    while (character > 0 && joinsPrevious(character)) --character;
    return character;
}

// The blanks before the cursor, then the word before them.
std::size_t LineEditor::wordStart(std::size_t character) const {
    while (character > 0 && isBlank(characters_[character - 1])) --character;
    while (character > 0 && !isBlank(characters_[character - 1])) --character;
    return character;
}

// Typing: at the cursor, or over the character under it once Insert was pressed.
std::string LineEditor::insert(const std::string& character) {
    std::size_t to = at_;
    if (overwrite_ && at_ < characters_.size() && characterColumns(character) > 0) to = clusterEnd(at_);
    return edit(at_, to, {character}, at_ + 1);
}

// The characters from `from` to `to` replaced by `with`, the cursor put before character `cursor`, and
// the screen brought to show it.
std::string LineEditor::edit(std::size_t from, std::size_t to, const std::vector<std::string>& with,
                             std::size_t cursor) {
    const std::size_t oldGlyphs = glyphCount();
    const bool appended = from == characters_.size() && to == from && shownAt_ == oldGlyphs;
    // A mark drawn into the cell before it: that cell is drawn again from its character on.
    const auto drawnOnPrevious = [this](std::size_t at) {
        return at < characters_.size() && (at == 0 ? characterColumns(characters_[0]) == 0 : joinsPrevious(at));
    };
    bool marks = drawnOnPrevious(from);
    const Cell oldEnd = appended || hidden_ ? Cell{} : layoutUpTo(oldGlyphs);
    characters_.erase(characters_.begin() + static_cast<std::ptrdiff_t>(from),
                      characters_.begin() + static_cast<std::ptrdiff_t>(to));
    characters_.insert(characters_.begin() + static_cast<std::ptrdiff_t>(from), with.begin(), with.end());
    at_ = cursor;
    marks = marks || drawnOnPrevious(from);
    if (hidden_) return {};
    if (appended && at_ == characters_.size()) return write(oldGlyphs, glyphCount());
    std::size_t first = prompt_.size() + from;
    if (marks) {
        while (first > 0 && characterColumns(glyph(first - 1)) == 0) --first;
        if (first > 0) --first;
    }
    return drawFrom(first, oldEnd);
}

std::string LineEditor::moveCursor(std::size_t character) {
    at_ = character;
    return hidden_ ? std::string() : placeCursor();
}

// Up (-1) and Down (1) through the lines typed before; below the newest, the line that was being typed.
std::string LineEditor::recall(int step) {
    if (hidden_) return {};
    if ((step < 0 && recalled_ == 0) || (step > 0 && recalled_ == history_.size())) return {};
    if (recalled_ == history_.size()) typed_ = characters_;
    recalled_ = step < 0 ? recalled_ - 1 : recalled_ + 1;
    const std::vector<std::string> line = recalled_ == history_.size() ? typed_ : splitCharacters(history_[recalled_]);
    return edit(0, characters_.size(), line, line.size());
}

// Glyphs written from where the terminal's cursor stands. Without escapes, a wide glyph that goes to the
// next row leaves the rest of its row blanked: no erase takes away what stood there.
std::string LineEditor::write(std::size_t fromGlyph, std::size_t toGlyph) {
    std::string out;
    for (std::size_t i = fromGlyph; i < toGlyph; ++i) {
        const std::string shown = glyph(i);
        if (!escapes_ && cursor_.column < width_ && start(cursor_, shown).row > cursor_.row) {
            out += std::string(static_cast<std::size_t>(width_ - cursor_.column), ' ');
            cursor_.column = width_;
        }
        out += shown;
        cursor_ = after(cursor_, shown);
        lowestRow_ = std::max(lowestRow_, cursor_.row);
    }
    shownAt_ = toGlyph;
    return out;
}

// Glyphs written again up to `toGlyph`, and the marks drawn into the last of them, which writing it took
// away; they leave the cursor where it was.
std::string LineEditor::writeWithMarks(std::size_t fromGlyph, std::size_t toGlyph) {
    std::size_t end = toGlyph;
    while (end < glyphCount() && characterColumns(glyph(end)) == 0) ++end;
    return write(fromGlyph, end);
}

// Without escapes: the cursor to before a glyph. Left on its row by backspaces, or from the end of a full
// row (where terminals differ on what a backspace does) by a carriage return and the row's glyphs written
// again; right by writing the glyphs between. False, and nothing done, for a glyph on a row above.
bool LineEditor::reachWithoutEscapes(std::size_t glyph, std::string& out) {
    Cell target = layoutUpTo(glyph);
    if (shownAt_ == glyph && target.row == cursor_.row && target.column == cursor_.column) return true;
    if (shownAt_ != kNowhere && glyph > shownAt_) {
        // Marks at the cursor are already drawn into the cell before it.
        std::size_t from = shownAt_;
        while (from < glyph && characterColumns(this->glyph(from)) == 0) ++from;
        out += write(from, glyph);
        return true;
    }
    if (target.column >= width_) target = {target.row + 1, 0};
    if (target.row != cursor_.row) return false;
    if (cursor_.column < width_ && target.column <= cursor_.column) {
        out += std::string(static_cast<std::size_t>(cursor_.column - target.column), '\b');
        cursor_ = target;
    } else {
        std::size_t first = glyph;
        while (first > 0 && cellOf(first - 1).row == target.row) --first;
        out += "\r";
        cursor_ = {target.row, 0};
        out += writeWithMarks(first, glyph);
    }
    shownAt_ = glyph;
    return true;
}

// With escapes: the terminal's cursor to a cell. Rows scrolled off the top are not reached: the cursor
// stops at the screen's top; false then.
bool LineEditor::moveToCell(Cell target, std::string& out) {
    const bool reached = target.row >= topRow();
    if (!reached) target = {topRow(), 0};
    if (target.row == cursor_.row && target.column == cursor_.column) return reached;
    out += "\r";
    out += sequence::cursorUp(cursor_.row - target.row);
    out += sequence::cursorDown(target.row - cursor_.row);
    out += sequence::cursorForward(target.column);
    cursor_ = target;
    return reached;
}

// The terminal's cursor to before a glyph. With escapes, a place that only writing reaches (the end of a
// full row) is reached by writing the glyphs before it again. A place not reached (scrolled off the top,
// or above the cursor's row without escapes) leaves the cursor at the start of the row it stops on.
std::string LineEditor::moveTo(std::size_t glyph) {
    std::string out;
    if (!escapes_) {
        if (!reachWithoutEscapes(glyph, out)) {
            out += "\r";
            cursor_.column = 0;
            shownAt_ = kNowhere;
        }
        return out;
    }
    const Cell target = cellOf(glyph);
    // Where a glyph goes depends on its width: the cursor before the glyph that was there may stand elsewhere.
    if (glyph == shownAt_ && target.row == cursor_.row && target.column == cursor_.column) return {};
    if (target.column >= width_) {
        std::size_t back = glyph;
        do {
            --back;
        } while (back > 0 && (cellOf(back).column >= width_ || characterColumns(this->glyph(back)) == 0));
        out = moveTo(back);
        if (shownAt_ != back) return out;  // not on the screen: the cursor stays where it stopped
        out += writeWithMarks(back, glyph);
        shownAt_ = glyph;
        return out;
    }
    shownAt_ = moveToCell(target, out) ? glyph : kNowhere;
    return out;
}

// The glyphs from `glyph` on changed (the line ended at oldEnd before): the screen erased from where the
// glyph before them ends, and written again from there, then the cursor put back.
std::string LineEditor::drawFrom(std::size_t glyph, Cell oldEnd) {
    // After a full row the terminal holds the cursor at its end until the next glyph, a state no cursor
    // move can make: the row's last glyphs are written again to reach it.
    while (glyph > 0 && layoutUpTo(glyph).column >= width_) --glyph;
    std::string out;
    if (!escapes_) {
        // Without an erase, rows the line no longer reaches could not be blanked.
        if (oldEnd.row > layoutUpTo(glyphCount()).row || !reachWithoutEscapes(glyph, out)) return drawAfresh();
        out += write(glyph, glyphCount());
        if (oldEnd.row == cursor_.row && oldEnd.column > cursor_.column) {
            out += std::string(static_cast<std::size_t>(oldEnd.column - cursor_.column), ' ');
            cursor_.column = oldEnd.column;
            shownAt_ = kNowhere;
        }
        return out + placeCursor();
    }
    const Cell from = layoutUpTo(glyph);
    if (from.row < topRow()) return drawAfresh();
    moveToCell(from, out);
    out += sequence::kEraseBelow;
    out += write(glyph, glyphCount());
    return out + placeCursor();
}

// The prompt and the line written again whole: from the screen's top when the prompt's row scrolled off,
// without escapes on a new row below all that was written.
std::string LineEditor::drawAfresh() {
    std::string out = escapes_ ? std::string(sequence::kCursorHome) + std::string(sequence::kEraseBelow)
                               : std::string(static_cast<std::size_t>(lowestRow_ - cursor_.row + 1), '\n');
    cursor_ = Cell{};
    lowestRow_ = 0;
    out += write(0, glyphCount());
    return out + placeCursor();
}

std::string LineEditor::placeCursor() { return moveTo(prompt_.size() + at_); }

std::size_t TypedLines::read(char* buffer, std::size_t size, bool hidden, std::string_view prompt) {
    if (rest_.empty()) {
        const auto screen = [this] {
            return LineScreen{terminal_.columns(), terminal_.rows(), terminal_.takesEscapes()};
        };
        LineEditor editor(hidden, prompt, screen(), terminal_.editingKeys(),
                          hidden ? std::vector<std::string>() : history_);
        const auto show = [&](const std::string& echo) {
            if (!echo.empty()) terminal_.show(echo);
        };
        const RedrawWhileWaiting redraw(terminal_, [&](TerminalEvent event) {
            const LineScreen now = screen();
            show(event == TerminalEvent::Resized ? editor.resize(now.columns, now.rows) : editor.redraw());
        });
        LineEditor::State state = LineEditor::State::Editing;
        while (state == LineEditor::State::Editing) {
            const LineEditor::Step step = editor.feed(terminal_.nextKey());
            show(step.echo);
            state = step.state;
        }
        if (state == LineEditor::State::InputEnded) return 0;
        rest_ = editor.line();
        const std::string typed = rest_.substr(0, rest_.size() - 1);
        if (!hidden && !typed.empty() && (history_.empty() || history_.back() != typed)) history_.push_back(typed);
    }
    const std::size_t got = std::min(size, rest_.size());
    std::memcpy(buffer, rest_.data(), got);
    rest_.erase(0, got);
    return got;
}

}  // namespace quorvale::terminal
