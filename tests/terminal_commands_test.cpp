// Command lines of the terminal backend: splitting, and "color" on the ANSI palette.
#include <gtest/gtest.h>

#include "console/terminal/command_line.h"
#include "console/terminal/console_colors.h"

namespace quorvale::terminal {
namespace {

TEST(SplitCommand, VerbAndTheRestWithInnerBlanksKept) {
    const CommandLine title = splitCommand("title Quorvale - 关于");
    EXPECT_EQ(title.verb, "title");
    EXPECT_EQ(title.argument, "Quorvale - 关于");
    const CommandLine start = splitCommand("  start   aQuillabyMusic.mp3 \r\n");
    EXPECT_EQ(start.verb, "start");
    EXPECT_EQ(start.argument, "aQuillabyMusic.mp3");
    const CommandLine cls = splitCommand("cls");
    EXPECT_EQ(cls.verb, "cls");
    EXPECT_EQ(cls.argument, "");
    EXPECT_EQ(splitCommand("").verb, "");
}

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
    for (const auto& c : cases) EXPECT_EQ(colorSequence(c.argument), c.sequence) << c.argument;
}

TEST(ColorSequence, AnythingButTwoDifferentHexDigitsIsRefused) {
    for (const char* argument : {"", "7", "777", "zz", "7g", "77", "Ff"}) {
        EXPECT_EQ(colorSequence(argument), std::nullopt) << argument;
    }
}

}  // namespace
}  // namespace quorvale::terminal
