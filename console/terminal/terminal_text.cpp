// Control bytes made harmless, and console colour numbers turned into ANSI ones: the console counts blue
// as 1 and red as 4, ANSI the other way round.
#include "console/terminal/terminal_text.h"

#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

// ANSI colour number of each console colour 0-7 (black, blue, green, aqua, red, purple, yellow, white).
constexpr int kAnsiOfConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// SGR number of a console colour: 30-37 or 40-47 for 0-7, the bright 90-97 or 100-107 for 8-15.
int sgrOf(int consoleColor, int normalBase, int brightBase) {
    const int base = consoleColor < 8 ? normalBase : brightBase;
    return base + kAnsiOfConsole[consoleColor % 8];
}

}  // namespace

std::string harmlessControls(std::string_view gbk) {
    std::string out(gbk);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f) c = '?';
    }
    return out;
}

std::string colorSequence(const ConsoleColors& colors) {
    return sequence::colors(sgrOf(colors.text & 15, 30, 90), sgrOf(colors.background & 15, 40, 100));
}

}  // namespace quorvale::terminal
