// The line editor's state machine, and the column width of a character for erasing it.
#include "console/terminal/line_editor.h"

#include <cstdint>

#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

constexpr char kBackspace = 0x08;   // Ctrl+H, sent as Backspace by some terminals
constexpr char kDelete = 0x7f;      // Backspace on most terminals
constexpr char kKillLine = 0x15;    // Ctrl+U
constexpr char kEndOfInput = 0x04;  // Ctrl+D

std::uint32_t codePoint(std::string_view utf8) {
    const auto lead = static_cast<unsigned char>(utf8.front());
    const std::size_t length = utf8SequenceLength(lead);
    if (length <= 1) return lead;
    std::uint32_t value = lead & (0x7f >> length);
    for (std::size_t i = 1; i < utf8.size() && i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3f);
    }
    return value;
}

// The blocks terminals draw two columns wide: Hangul Jamo, CJK, Hangul syllables, compatibility
// ideographs and forms, full-width forms, emoji and the supplementary ideograph planes.
bool isWide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0x303e) || (c >= 0x3041 && c <= 0x33ff) ||
           (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xa000 && c <= 0xa4cf) ||
           (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
           (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x1f300 && c <= 0x1f64f) ||
           (c >= 0x1f900 && c <= 0x1f9ff) || (c >= 0x20000 && c <= 0x3fffd);
}

}  // namespace

int characterColumns(std::string_view utf8) {
    if (utf8.empty()) return 0;
    return isWide(codePoint(utf8)) ? 2 : 1;
}

LineEditor::Step LineEditor::feed(const Key& key) {
    Step step;
    switch (key.kind) {
    case Key::Kind::Enter:
        step.echo = "\n";
        step.state = State::LineDone;
        break;
    case Key::Kind::Gone:
        step.state = State::InputEnded;
        break;
    case Key::Kind::Character:
        characters_.push_back(key.text);
        if (!hidden_) step.echo = key.text;
        break;
    case Key::Kind::Control: {
        const char control = key.text.empty() ? '\0' : key.text.front();
        if ((control == kDelete || control == kBackspace) && !characters_.empty()) {
            step.echo = eraseColumns(characterColumns(characters_.back()));
            characters_.pop_back();
        } else if (control == kKillLine) {
            int columns = 0;
            for (const std::string& character : characters_) columns += characterColumns(character);
            step.echo = eraseColumns(columns);
            characters_.clear();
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

std::string LineEditor::line() const {
    std::string text;
    for (const std::string& character : characters_) text += character;
    return text + "\n";
}

std::string LineEditor::visibleLine() const {
    if (hidden_) return {};
    std::string text;
    for (const std::string& character : characters_) text += character;
    return text;
}

std::string LineEditor::eraseColumns(int columns) const {
    return hidden_ ? std::string() : sequence::eraseBackward(columns);
}

}  // namespace quorvale::terminal
