// The line editor's state machine, and where the prompt and the line stand on the terminal's rows.
#include "console/terminal/line_editor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/unicode_width.h"

namespace quorvale::terminal {
namespace {

constexpr char kBackspace = 0x08;   // Ctrl+H, sent as Backspace by some terminals
constexpr char kDelete = 0x7f;      // Backspace on most terminals
constexpr char kKillLine = 0x15;    // Ctrl+U
constexpr char kEndOfInput = 0x04;  // Ctrl+D
constexpr int kTabStop = 8;         // a Tab in the prompt moves the cursor to the next multiple of this
constexpr int kUnlimited = std::numeric_limits<int>::max() / 2;

// Tab, VT and FF separate words as blanks do; in the line each shows as one blank.
bool isBlankControl(char c) { return c == '\t' || c == '\v' || c == '\f'; }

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

int characterColumns(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const std::optional<std::uint32_t> codePoint = decodeUtf8(utf8);
    return codePoint ? codePointColumns(*codePoint) : 1;
}

LineEditor::LineEditor(bool hidden, std::string_view prompt, int columns, bool escapes)
    : hidden_(hidden),
      escapes_(escapes),
      width_(escapes ? widthOf(columns) : kUnlimited),
      prompt_(splitCharacters(prompt)) {
    cursor_ = layoutUpTo(prompt_.size());
}

LineEditor::Step LineEditor::feed(const Key& key) {
    Step step;
    const auto add = [&](const std::string& character) {
        characters_.push_back(character);
        if (hidden_) return;
        step.echo = glyph(glyphCount() - 1);
        cursor_ = after(cursor_, step.echo);
    };
    switch (key.kind) {
    case Key::Kind::Enter:
        step.echo = "\n";
        step.state = State::LineDone;
        break;
    case Key::Kind::Gone:
        step.state = State::InputEnded;
        break;
    case Key::Kind::Character:
        add(key.text);
        break;
    case Key::Kind::Control: {
        const char control = key.text.empty() ? '\0' : key.text.front();
        if (isBlankControl(control)) {
            add(key.text);
        } else if ((control == kDelete || control == kBackspace) && !characters_.empty()) {
            step.echo = erase(characters_.size() - 1);
        } else if (control == kKillLine && !characters_.empty()) {
            step.echo = erase(0);
        } else if (control == kEndOfInput && characters_.empty()) {
            step.state = State::InputEnded;
        }
        break;
    }
    case Key::Kind::Escape:
    case Key::Kind::Other:
        break;
    }
    return step;
}

std::string LineEditor::resize(int columns) {
    const int width = widthOf(columns);
    if (!escapes_ || width == width_) return {};
    width_ = width;
    if (hidden_) return {};
    // A terminal that lays wrapped rows out again keeps the cursor after the last character.
    cursor_ = layoutUpTo(glyphCount());
    return drawFrom(0);
}

std::string LineEditor::redraw() {
    if (hidden_) return {};
    if (!escapes_) {
        std::string out = "\n";
        for (std::size_t i = 0; i < glyphCount(); ++i) out += glyph(i);
        return out;
    }
    cursor_ = Cell{};
    return drawFrom(0);
}

std::string LineEditor::line() const {
    std::string text;
    for (const std::string& character : characters_) text += character;
    return text + "\n";
}

// The prompt's characters as they are, then the line's, a blank control shown as a blank.
std::string LineEditor::glyph(std::size_t index) const {
    if (index < prompt_.size()) return prompt_[index];
    const std::string& character = characters_[index - prompt_.size()];
    return isBlankControl(character.front()) ? " " : character;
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

std::string LineEditor::moveTo(Cell target) {
    std::string out = "\r";
    out += sequence::cursorUp(cursor_.row - target.row);
    out += sequence::cursorDown(target.row - cursor_.row);
    out += sequence::cursorForward(target.column);
    cursor_ = target;
    return out;
}

// Erases the screen from where glyph `index` goes and writes the glyphs from there on again.
std::string LineEditor::drawFrom(std::size_t index) {
    Cell from = layoutUpTo(index);
    // After a full row the terminal holds the cursor at its end until the next glyph, a state no cursor
    // move can make: the row's last glyphs are written again to reach it.
    while (from.column >= width_ && index > 0) from = layoutUpTo(--index);
    std::string out = moveTo(from);
    out += sequence::kEraseBelow;
    for (std::size_t i = index; i < glyphCount(); ++i) {
        const std::string shown = glyph(i);
        out += shown;
        cursor_ = after(cursor_, shown);
    }
    return out;
}

// Keeps the first `keep` characters of the line and takes the rest off the screen.
std::string LineEditor::erase(std::size_t keep) {
    const bool combining = characterColumns(characters_[keep]) == 0;
    if (!escapes_ && !hidden_) {
        // Without cursor movement: back over the erased columns, blank them, and back again.
        std::size_t columns = 0;
        for (std::size_t i = prompt_.size() + keep; i < glyphCount(); ++i) {
            columns += static_cast<std::size_t>(characterColumns(glyph(i)));
        }
        characters_.resize(keep);
        return std::string(columns, '\b') + std::string(columns, ' ') + std::string(columns, '\b');
    }
    characters_.resize(keep);
    if (hidden_) return {};
    std::size_t from = prompt_.size() + keep;
    // A combining mark was drawn into its base character's cell: that character is drawn again.
    if (combining) {
        while (from > 0 && characterColumns(glyph(from - 1)) == 0) --from;
        if (from > 0) --from;
    }
    return drawFrom(from);
}

std::size_t TypedLines::read(char* buffer, std::size_t size, bool hidden, std::string_view prompt) {
    if (rest_.empty()) {
        LineEditor editor(hidden, prompt, terminal_.columns(), terminal_.takesEscapes());
        const auto show = [&](const std::string& echo) {
            if (!echo.empty()) terminal_.show(echo);
        };
        const RedrawWhileWaiting redraw(terminal_, [&](TerminalEvent event) {
            show(event == TerminalEvent::Resized ? editor.resize(terminal_.columns()) : editor.redraw());
        });
        LineEditor::State state = LineEditor::State::Editing;
        while (state == LineEditor::State::Editing) {
            const LineEditor::Step step = editor.feed(terminal_.nextKey());
            show(step.echo);
            state = step.state;
        }
        if (state == LineEditor::State::InputEnded) return 0;
        rest_ = editor.line();
    }
    const std::size_t got = std::min(size, rest_.size());
    std::memcpy(buffer, rest_.data(), got);
    rest_.erase(0, got);
    return got;
}

}  // namespace quorvale::terminal
