// The terminal backend's colours: "color" on the ANSI palette.
#include <gtest/gtest.h>

#include "console/command.h"
#include "console/terminal/terminal_text.h"

namespace quorvale::terminal {
namespace {

TEST(ColorSequence, ConsoleColoursMapToTheirAnsiColours) {
    const struct {
        const char* argument;
        const char* sequence;
    } cases[] = {
        {"07", "\033[37;40m"},                          // white on black
        {"17", "\033[37;44m"},                          // white on blue: console 1 is ANSI 4
        {"70", "\033[30;47m"},                          // black on white
        {"7f", "\033[97;47m"},                          // bright white on white
        {"7F", "\033[97;47m"},  {"4e", "\033[93;41m"},  // light yellow on red: console 4 is ANSI 1, console 14 bright 3
        {"8c", "\033[91;100m"},                         // light red on gray
        {"3d", "\033[95;46m"},                          // light purple on aqua
        {"29", "\033[94;42m"},                          // light blue on green
        {"6b", "\033[96;43m"},                          // light aqua on yellow
        {"5a", "\033[92;45m"},                          // light green on purple
    };
    for (const auto& c : cases) {
        const std::optional<Command> command = parseCommand(std::string("color ") + c.argument);
        ASSERT_TRUE(command) << c.argument;
        EXPECT_EQ(colorSequence(command->colors), c.sequence) << c.argument;
    }
}

}  // namespace
}  // namespace quorvale::terminal
