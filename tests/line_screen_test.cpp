// The line editor's echo played on a small model of a terminal's screen: at any width, after any keys,
// the screen holds the prompt and exactly the line, and the cursor stands where typing goes on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/terminal/line_editor.h"
#include "console/terminal/unicode_width.h"
#include "typed_bytes.h"

namespace quorvale::terminal {
namespace {

// A screen that wraps like xterm: a glyph written in the last column leaves the cursor there until the
// next glyph wraps it; a wide glyph that does not fit goes to the next row; a row past the bottom scrolls
// the top row away. It knows BS, CR, LF, CUU, CUD, CUF, CUP home and ED 0, the sequences the line editor sends.
class ScreenModel {
public:
    explicit ScreenModel(int width, int height = 0) : width_(width), height_(height) {}

    void play(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const char c = bytes[at];
            if (c == '\x1b') {
                at = playSequence(bytes, at);
            } else if (c == '\b') {
                // From the end of a full row, one column left of its last column.
                pending_ = false;
                column_ = std::max(0, column_ - 1);
                ++at;
            } else if (c == '\r' || c == '\n') {
                if (c == '\n') nextRow();
                column_ = 0;
                pending_ = false;
                ++at;
            } else {
                std::size_t length = 1;
                while (at + length < bytes.size() && (static_cast<unsigned char>(bytes[at + length]) & 0xc0) == 0x80) {
                    ++length;
                }
                print(bytes.substr(at, length));
                at += length;
            }
        }
    }

    // Whether rows went off the top.
    bool scrolled() const { return scrolled_; }

    // Every glyph on the screen, row after row.
    std::string text() const {
        std::string out;
        for (const auto& row : cells_) {
            for (const std::string& cell : row) {
                if (cell != kPadding) out += cell;
            }
        }
        return out;
    }

    // The rows, each without the blanks at its end, without the empty rows at the end.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& row : cells_) {
            std::string text;
            for (const std::string& cell : row) text += cell.empty() ? " " : cell == kPadding ? "" : cell;
            while (!text.empty() && text.back() == ' ') text.pop_back();
            out.push_back(text);
        }
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }

    // Where the next glyph of width 1 would go.
    std::pair<int, int> nextCell() const {
        return pending_ ? std::make_pair(row_ + 1, 0) : std::make_pair(row_, column_);
    }

    int lastRowWithText() const {
        for (int r = static_cast<int>(cells_.size()) - 1; r >= 0; --r) {
            for (const std::string& cell : cells_[static_cast<std::size_t>(r)]) {
                if (!cell.empty()) return r;
            }
        }
        return 0;
    }

private:
    static constexpr const char* kPadding = "\x01";

    std::string& cell(int row, int column) {
        while (static_cast<int>(cells_.size()) <= row) cells_.emplace_back(static_cast<std::size_t>(width_));
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    void print(const std::string& glyph) {
        const int columns = characterColumns(glyph);
        if (columns == 0) {
            if (!pending_ && column_ == 0) return;
            int column = pending_ ? column_ : column_ - 1;
            if (cell(row_, column) == kPadding) --column;
            cell(row_, column) += glyph;
            return;
        }
        if (pending_ || column_ + columns > width_) {
            nextRow();
            column_ = 0;
            pending_ = false;
        }
        cell(row_, column_) = glyph;
        if (columns == 2) cell(row_, column_ + 1) = kPadding;
        if (column_ + columns == width_) {
            column_ = width_ - 1;
            pending_ = true;
        } else {
            column_ += columns;
        }
    }

    void nextRow() {
        ++row_;
        if (height_ > 0 && row_ == height_) {
            --row_;
            if (!cells_.empty()) cells_.erase(cells_.begin());
            scrolled_ = true;
        }
    }

    std::size_t playSequence(const std::string& bytes, std::size_t at) {
        std::size_t end = at + 2;
        int count = 0;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') count = count * 10 + (bytes[end++] - '0');
        const char final = bytes.at(end);
        pending_ = false;
        if (final == 'A') row_ = std::max(0, row_ - count);
        if (final == 'B') row_ += count;
        if (final == 'C') column_ = std::min(width_ - 1, column_ + count);
        if (final == 'H') row_ = column_ = 0;
        if (final == 'J') {
            for (int column = column_; column < width_; ++column) cell(row_, column).clear();
            cells_.resize(static_cast<std::size_t>(row_ + 1));
        }
        EXPECT_NE(std::string("ABCHJ").find(final), std::string::npos) << "unexpected sequence " << final;
        return end + 1;
    }

    int width_;
    int height_;  // 0: rows without end
    bool scrolled_ = false;
    int row_ = 0;
    int column_ = 0;
    bool pending_ = false;
    std::vector<std::vector<std::string>> cells_;
};

// The line as the editor shows it: blank controls as blanks, C1 controls and separators as "?", joiners
// and emoji selectors not written.
std::string shownLine(std::string line) {
    line.pop_back();  // the line end
    const std::pair<std::string, std::string> shown[] = {
        {"\t", " "},
        {"\xc2\x85", "?"},
        {"\xe2\x80\xa8", "?"},
        {"\xe2\x80\x8d", ""},
        {"\xef\xb8\x8f", ""},
        {"\xf0\x9f\x87\xa8", "C"},
        {"\xf0\x9f\x87\xb3", "N"},
        {"\xf0\x9f\x98\x80\xf0\x9f\x8f\xbd", "\xf0\x9f\x98\x80"},
    };
    for (const auto& [from, to] : shown) {
        for (std::size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size())) {
            line.replace(at, from.size(), to);
        }
    }
    return line;
}

// Keys typed at random: characters of every width, the editing keys, controls and joined emoji.
const std::string kAcute = "\xcc\x81";  // combining
const std::string kKeys[] = {"a", "Z", "\xe4\xb8\xad", "\xf0\x9f\x9a\x80", "\xe2\x9c\x85", kAcute, "\t", "\x7f", "\x7f",
                             "\x15", "\x17", " ", "\x1b[D", "\x1b[D", "\x1b[C", "\x1b[H", "\x1b[F", "\x1b[3~", "\x1b[A",
                             "\x1b[B", "\x1b[2~", "\xc2\x85", "\xe2\x80\xa8",
                             // 👨‍👩‍👧 and ❤️: a zero-width joiner and an emoji selector
                             "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
                             "\xe2\x9d\xa4\xef\xb8\x8f",
                             // 🇨🇳 and 😀🏽: a flag and a skin tone
                             "\xf0\x9f\x87\xa8\xf0\x9f\x87\xb3", "\xf0\x9f\x98\x80\xf0\x9f\x8f\xbd"};
const std::string kPrompts[] = {"", "> ",
                                "Name: ", "\xe5\x90\x8d\xe5\xad\x97:", "0123456789abcdefghijklmnopqrstuvwxyz"};
const std::vector<std::string> kHistory = {
    "\xe4\xb8\xad"
    "abc",
    "earlier line"};
// One of the keys, typed into the editor and its echo played on the screen; false for a key left out: a
// combining mark with nothing before it has no cell to go into on any terminal.
bool typeRandomKey(std::mt19937& random, const std::string& prompt, LineEditor& editor, ScreenModel& screen,
                   std::string& typed) {
    const std::string& key = kKeys[random() % std::size(kKeys)];
    if (key == kAcute && prompt.empty() && editor.cursorByte() == 0) return false;
    typed += key;
    testing::TypedBytes bytes(key);
    while (!bytes.done()) screen.play(editor.feed(readKey(bytes)).echo);
    return true;
}

TEST(LineEditorOnAScreen, ScreenHoldsThePromptAndTheLineAtAnyWidth) {
    std::mt19937 random(7);
    for (int height : {0, 4}) {
        for (int width = 2; width <= 13; ++width) {
            for (const std::string& prompt : kPrompts) {
                SCOPED_TRACE("width " + std::to_string(width) + ", height " + std::to_string(height) + ", prompt " +
                             ::testing::PrintToString(prompt));
                ScreenModel screen(width, height);
                screen.play(prompt);
                LineEditor editor(false, prompt, {width, height}, {}, kHistory);
                std::string typed;
                for (int i = 0; i < 300; ++i) {
                    if (!typeRandomKey(random, prompt, editor, screen, typed)) continue;
                    const std::string expected = prompt + shownLine(editor.line());
                    // Rows scrolled off the top are gone: what is left is the end of the prompt and the line.
                    if (screen.scrolled()) {
                        const std::string shown = screen.text();
                        ASSERT_TRUE(shown.size() <= expected.size() &&
                                    expected.compare(expected.size() - shown.size(), shown.size(), shown) == 0)
                            << ::testing::PrintToString(typed) << ": " << ::testing::PrintToString(shown)
                            << " is not the end of " << ::testing::PrintToString(expected);
                    } else {
                        ASSERT_EQ(screen.text(), expected) << ::testing::PrintToString(typed);
                    }
                }
                // Enter: the cursor at the start of the row below the line.
                screen.play(editor.feed({Key::Kind::Enter}).echo);
                EXPECT_EQ(screen.nextCell(), std::make_pair(screen.lastRowWithText() + 1, 0));
            }
        }
    }
}

// Without escapes the editor backs over columns and writes what it cannot reach afresh on a new row:
// the last rows always show the prompt and the line as writing them afresh would.
TEST(LineEditorOnAScreen, WithoutEscapesTheLastRowsHoldThePromptAndTheLine) {
    std::mt19937 random(11);
    for (int width = 3; width <= 13; ++width) {
        for (const std::string& prompt : kPrompts) {
            SCOPED_TRACE("width " + std::to_string(width) + ", prompt " + ::testing::PrintToString(prompt));
            ScreenModel screen(width);
            screen.play(prompt);
            LineEditor editor(false, prompt, {width, 0, false}, {}, kHistory);
            std::string typed;
            for (int i = 0; i < 300; ++i) {
                if (!typeRandomKey(random, prompt, editor, screen, typed)) continue;
                ScreenModel afresh(width);
                afresh.play(prompt + shownLine(editor.line()));
                const std::vector<std::string> expected = afresh.rows();
                const std::vector<std::string> shown = screen.rows();
                ASSERT_GE(shown.size(), expected.size()) << ::testing::PrintToString(typed);
                ASSERT_EQ(
                    std::vector<std::string>(shown.end() - static_cast<std::ptrdiff_t>(expected.size()), shown.end()),
                    expected)
                    << ::testing::PrintToString(typed);
            }
        }
    }
}

}  // namespace
}  // namespace quorvale::terminal
