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
// next glyph wraps it; a wide glyph that does not fit goes to the next row. It knows CR, LF, CUU, CUD,
// CUF and ED 0, the sequences the line editor sends.
class ScreenModel {
public:
    explicit ScreenModel(int width) : width_(width) {}

    void play(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const char c = bytes[at];
            if (c == '\x1b') {
                at = playSequence(bytes, at);
            } else if (c == '\r' || c == '\n') {
                if (c == '\n') ++row_;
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
            ++row_;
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

    std::size_t playSequence(const std::string& bytes, std::size_t at) {
        std::size_t end = at + 2;
        int count = 0;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') count = count * 10 + (bytes[end++] - '0');
        const char final = bytes.at(end);
        pending_ = false;
        if (final == 'A') row_ = std::max(0, row_ - count);
        if (final == 'B') row_ += count;
        if (final == 'C') column_ = std::min(width_ - 1, column_ + count);
        if (final == 'J') {
            for (int column = column_; column < width_; ++column) cell(row_, column).clear();
            cells_.resize(static_cast<std::size_t>(row_ + 1));
        }
        EXPECT_NE(std::string("ABCJ").find(final), std::string::npos) << "unexpected sequence " << final;
        return end + 1;
    }

    int width_;
    int row_ = 0;
    int column_ = 0;
    bool pending_ = false;
    std::vector<std::vector<std::string>> cells_;
};

TEST(LineEditorOnAScreen, ScreenHoldsThePromptAndTheLineAtAnyWidth) {
    const std::string kAcute = "\xcc\x81";  // combining
    const std::string keys[] = {"a",    "Z",    "\xe4\xb8\xad", "\xf0\x9f\x9a\x80", "\xe2\x9c\x85", kAcute, "\t",
                                "\x7f", "\x7f", "\x15"};
    const std::string prompts[] = {"", "> ",
                                   "Name: ", "\xe5\x90\x8d\xe5\xad\x97:", "0123456789abcdefghijklmnopqrstuvwxyz"};
    std::mt19937 random(7);
    for (int width = 2; width <= 13; ++width) {
        for (const std::string& prompt : prompts) {
            ScreenModel screen(width);
            screen.play(prompt);
            LineEditor editor(false, prompt, {width});
            std::string shown;  // the line as it should show
            std::vector<std::string> typed;
            for (int i = 0; i < 300; ++i) {
                const std::string& key = keys[random() % std::size(keys)];
                // A combining mark with nothing before it has no cell to go into on any terminal.
                if (key == kAcute && prompt.empty() && typed.empty()) continue;
                testing::TypedBytes bytes(key);
                screen.play(editor.feed(readKey(bytes)).echo);
                if (key == "\x7f") {
                    if (!typed.empty()) typed.pop_back();
                } else if (key == "\x15") {
                    typed.clear();
                } else {
                    typed.push_back(key == "\t" ? " " : key);
                }
                shown.clear();
                for (const std::string& glyph : typed) shown += glyph;
                ASSERT_EQ(screen.text(), prompt + shown)
                    << "width " << width << ", prompt " << ::testing::PrintToString(prompt) << ", key " << i;
            }
            // Enter: the cursor at the start of the row below the line.
            screen.play(editor.feed({Key::Kind::Enter}).echo);
            EXPECT_EQ(screen.nextCell(), std::make_pair(screen.lastRowWithText() + 1, 0)) << "width " << width;
        }
    }
}

}  // namespace
}  // namespace quorvale::terminal
