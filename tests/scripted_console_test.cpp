// The scripted backend itself: a command line with a typo fails the test instead of passing silently.
#include "console/scripted_console.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

// Each of these eight lines must be accepted without an exception, and the test then expects
// commands() to return them in the order they were sent.
TEST(ScriptedCommand, TakesTheFiveCommandsAsTheProgramsSendThem) {
    ScriptedConsole con;
    const std::vector<std::string> lines = {
        "cls",      "pause",    "title Quorvale - 关于", "color 07",
        "color 7F", "color 4e", "start Tarrowby.exe",    "start http://cn.talvyr.example/setup.exe"};
    for (const std::string& line : lines) EXPECT_NO_THROW(con.command(line)) << line;
    EXPECT_EQ(con.commands(), lines);
}

TEST(ScriptedCommand, RejectsAnUnknownVerbOrAMalformedColour) {
    // These are near misses of accepted lines: other letter case, extra or missing blanks, missing
    // or added arguments, and colour values that are refused.
    const char* lines[] = {
        "paus",   "CLS",   "clear",   "",          " cls",     "cls ",     "pause now", "title",     "start",
        "start ", "color", "color 7", "color 7ff", "color 7g", "color 77", "color fF",  "color  07",
    };
    for (const char* line : lines) {
        // Each line gets a fresh console, so an empty events() shows that the refused line itself
        // recorded nothing.
        ScriptedConsole con;
        EXPECT_THROW(con.command(line), BadCommand) << line;
        EXPECT_TRUE(con.events().empty()) << line;
    }
}

}  // namespace
}  // namespace quorvale
