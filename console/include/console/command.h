// The console commands the programs give ("cls", "pause", "title X", "color BF", "start X"), parsed once
// for every backend.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class CommandVerb { Cls, Pause, Title, Color, Start };

// A "color" attribute as console colour numbers 0-15 (0 black, 1 blue, 2 green, 4 red, 7 white, 8-15 bright).
struct ConsoleColors {
    int background = 0;
    int text = 7;
};

struct Command {
    CommandVerb verb = CommandVerb::Cls;
    std::string argument;  // GBK: the title, the colour digits or the start target; empty for cls and pause
    ConsoleColors colors;  // "color" only
};

// A line is exactly a verb, or a verb, one blank and its argument, as the programs write them: "cls" and
// "pause" stand alone; "title" and "start" need an argument (taken whole, blanks inside kept); "color"
// takes two hex digits, background then text, which must differ (the command interpreter refuses equal
// ones too). Anything else, blanks around the line or a verb in capitals included, is no command, and
// no backend carries it out.
std::optional<Command> parseCommand(std::string_view line);

// What a backend does for each command.
class CommandActions {
public:
    virtual void clearScreen() = 0;
    virtual void pause() = 0;
    virtual void setTitle(const std::string& titleGbk) = 0;
    virtual void setColors(const ConsoleColors& colors) = 0;
    virtual void start(const std::string& targetGbk) = 0;

protected:
    ~CommandActions() = default;
};

// Parses the line and calls the action it names; false, with nothing done, for a line that is no command.
bool carryOut(std::string_view line, CommandActions& actions);

// The file names of the suite's own programs ("Quorvale.exe" and its siblings), which live beside the
// running program; the programs give them to the console.
using SuitePrograms = std::vector<std::string>;

// Whether a start target names one of the suite's programs, exactly: anything else is opened as a document.
bool isSuiteProgram(std::string_view target, const SuitePrograms& programs);

}  // namespace quorvale
