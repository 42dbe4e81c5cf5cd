// Console colour numbers to ANSI colours: the console counts blue as 1 and red as 4, ANSI the other way round.
#include "console/terminal/console_colors.h"

#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

// ANSI colour number of each console colour 0-7 (black, blue, green, aqua, red, purple, yellow, white).
constexpr int kAnsiOfConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// SGR number of a console colour: 30-37 or 40-47 for 0-7, the bright 90-97 or 100-107 for 8-15.
int sgrOf(int consoleColor, int normalBase, int brightBase) {
    const int base = consoleColor < 8 ? normalBase : brightBase;
    return base + kAnsiOfConsole[consoleColor % 8];
}

}  // namespace

std::optional<std::string> colorSequence(std::string_view argument) {
    if (argument.size() != 2) return std::nullopt;
    const int background = hexDigit(argument[0]);
    const int text = hexDigit(argument[1]);
    if (background < 0 || text < 0 || background == text) return std::nullopt;
    return sequence::colors(sgrOf(text, 30, 90), sgrOf(background, 40, 100));
}

}  // namespace quorvale::terminal
