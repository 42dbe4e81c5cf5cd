// Console command lines as every backend reads them: the verb, the argument and the colours they carry.
#include "console/command.h"

#include <gtest/gtest.h>

#include "suite/programs.h"

namespace quorvale {
namespace {

// Each accepted line must give its verb and the argument exactly as written after the single
// blank: "title  two blanks" keeps its leading blank, and a web address with "?" and "&" comes
// through whole.
TEST(ParseCommand, TakesTheVerbAndItsWholeArgument) {
    const struct {
        const char* line;
        CommandVerb verb;
        const char* argument;
    } cases[] = {
        {"cls", CommandVerb::Cls, ""},
        {"pause", CommandVerb::Pause, ""},
        {"title Quorvale - 关于", CommandVerb::Title, "Quorvale - 关于"},
        {"title  two blanks", CommandVerb::Title, " two blanks"},
        {"start aQuillabyMusic.mp3", CommandVerb::Start, "aQuillabyMusic.mp3"},
        {"start http://cn.talvyr.example/setup.exe?a=1&b=2", CommandVerb::Start,
         "http://cn.talvyr.example/setup.exe?a=1&b=2"},
        {"color 7f", CommandVerb::Color, "7f"},
    };
    for (const auto& c : cases) {
        const std::optional<Command> command = parseCommand(c.line);
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->verb, c.verb) << c.line;
        EXPECT_EQ(command->argument, c.argument) << c.line;
    }
}

// The two hex digits after "color" are background first, then text; either letter case is read, so
// "7f" and "7F" both give background 7 and text 15, and "A0" gives 10 and 0.
TEST(ParseCommand, ColourDigitsAreBackgroundThenText) {
    const struct {
        const char* line;
        int background;
        int text;
    } cases[] = {
        {"color 07", 0, 7}, {"color 7f", 7, 15}, {"color 7F", 7, 15}, {"color A0", 10, 0}, {"color 4e", 4, 14}};
    for (const auto& c : cases) {
        const std::optional<Command> command = parseCommand(c.line);
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->colors.background, c.background) << c.line;
        EXPECT_EQ(command->colors.text, c.text) << c.line;
    }
}

// Blanks around a line or doubled after the verb make no command on any backend.
TEST(ParseCommand, LinesNotWrittenExactlyAreNoCommand) {
    // Refused here are an empty line, a capital "Cls", an argument after "pause", "title" with no
    // text, one or three colour digits, non-hex digits, and "77" or "Ff", where both digits name
    // the same colour.
    for (const char* line :
         {"", " cls", "cls ", "cls\n", "  start   aQuillabyMusic.mp3 \r\n", "Cls", "pause x", "title", "title ",
          "start", "color 7", "color 777", "color zz", "color 77", "color Ff", "color  07", "colour 07"}) {
        EXPECT_FALSE(parseCommand(line)) << '"' << line << '"';
    }
}

// Records the action a line was carried out as.
class RecordedActions : public CommandActions {
public:
    // Each override appends a bracketed tag, so one string comparison checks which actions ran,
    // their order and their arguments.
    void clearScreen() override { calls += "[cls]"; }
    void pause() override { calls += "[pause]"; }
    void setTitle(const std::string& titleGbk) override { calls += "[title:" + titleGbk + "]"; }
    void setColors(const ConsoleColors& colors) override {
        calls += "[color:" + std::to_string(colors.background) + "," + std::to_string(colors.text) + "]";
    }
    void start(const std::string& targetGbk) override { calls += "[start:" + targetGbk + "]"; }

    std::string calls;
};

// carryOut reports whether the line was accepted; a refused line must reach no action at all, so
// its recorder stays empty.
TEST(CarryOut, EachLineCallsTheActionItNamesAndARefusedLineNone) {
    const struct {
        const char* line;
        bool carried;
        const char* calls;
    } cases[] = {
        {"cls", true, "[cls]"},
        {"pause", true, "[pause]"},
        {"title Tarrowby", true, "[title:Tarrowby]"},
        {"color 17", true, "[color:1,7]"},
        {"start Quorvale.exe", true, "[start:Quorvale.exe]"},
        {" cls", false, ""},
        {"color 77", false, ""},
        {"start", false, ""},
    };
    // A fresh recorder for each case keeps the calls of one line out of the next case's check.
    for (const auto& c : cases) {
        RecordedActions actions;
        EXPECT_EQ(carryOut(c.line, actions), c.carried) << c.line;
        EXPECT_EQ(actions.calls, c.calls) << c.line;
    }
}

// The match is exact and case-sensitive against suite::kPrograms: another case, no ".exe", a path
// prefix or a trailing blank all fail.
TEST(IsSuiteProgram, OnlyTheFourProgramsByTheirExactNames) {
    for (const char* target : {"Quorvale.exe", "QuorvaleHalcyra.exe", "Tarrowby.exe", "VossmereLauncher.exe"}) {
        EXPECT_TRUE(isSuiteProgram(target, suite::kPrograms)) << target;
    }
    for (const char* target : {"quorvale.exe", "Quorvale", "update-1.bat", "bin/Quorvale.exe", "Tarrowby.exe "}) {
        EXPECT_FALSE(isSuiteProgram(target, suite::kPrograms)) << target;
    }
}

}  // namespace
}  // namespace quorvale
