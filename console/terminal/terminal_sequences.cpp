// Builders of the escape sequences that carry a number or a text.
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal::sequence {
namespace {

// A count of zero or less yields no sequence, because a count of 0 would still move one cell by
// the ANSI default; cursorMove(3, 'A') gives ESC [3A.
std::string cursorMove(int lines, char direction) {
    if (lines <= 0) return {};
    return "\033[" + std::to_string(lines) + direction;
}

}  // namespace

// An unset TERM (empty) or "dumb" gets no escape sequences.
bool terminalTakesEscapes(std::string_view term) { return !term.empty() && term != "dumb"; }

std::string cursorUp(int lines) { return cursorMove(lines, 'A'); }

std::string cursorDown(int lines) { return cursorMove(lines, 'B'); }

std::string cursorForward(int columns) { return cursorMove(columns, 'C'); }

// For example, colors(31, 44) gives ESC [31;44m.
std::string colors(int textSgr, int backgroundSgr) {
    return "\033[" + std::to_string(textSgr) + ';' + std::to_string(backgroundSgr) + 'm';
}

std::string windowTitle(std::string_view utf8) {
    std::string out = "\033]2;";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so UTF-8 characters survive, while control bytes such as BEL,
        // which would end the title early, are dropped.
        if (byte >= 0x20 && byte != 0x7f) out += c;
    }
    out += '\a';
    return out;
}

}  // namespace quorvale::terminal::sequence
