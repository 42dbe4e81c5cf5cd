// Parses console command lines into their typed form.
#include "console/command.h"

#include "console/hex_digit.h"

namespace quorvale {
namespace {

// Turns console command lines into a Command and hands them to a backend: parseCommand splits the
// verb at the first blank and checks its argument, carryOut calls the one matching action, and
// parseColors serves only "color", reading background then text.
std::optional<ConsoleColors> parseColors(std::string_view argument) {
    if (argument.size() != 2) return std::nullopt;
    const int background = hexDigit(argument[0]);
    const int text = hexDigit(argument[1]);
    // Both must be hex digits and must differ, so "color 77" is refused, and so is the one-digit
    // "color 7" through the size check.
    if (background < 0 || text < 0 || background == text) return std::nullopt;
    return ConsoleColors{background, text};
}

}  // namespace

std::optional<Command> parseCommand(std::string_view line) {
    const std::size_t blank = line.find(' ');
    const std::string_view verb = line.substr(0, blank);
    // Only the first blank splits: "title a b" takes "a b" whole, while "cls " counts as having an
    // argument and is refused.
    const bool hasArgument = blank != std::string_view::npos;
    const std::string_view argument = hasArgument ? line.substr(blank + 1) : std::string_view();
    if (verb == "cls" || verb == "pause") {
        if (hasArgument) return std::nullopt;
        return Command{verb == "cls" ? CommandVerb::Cls : CommandVerb::Pause, {}, {}};
    }
    if (verb == "title" || verb == "start") {
        // A trailing blank with nothing after it leaves the argument empty, so "start " is no
        // command.
        if (argument.empty()) return std::nullopt;
        return Command{verb == "title" ? CommandVerb::Title : CommandVerb::Start, std::string(argument), {}};
    }
    if (verb == "color") {
        const std::optional<ConsoleColors> colors = parseColors(argument);
        if (!colors) return std::nullopt;
        return Command{CommandVerb::Color, std::string(argument), *colors};
    }
    return std::nullopt;
}

bool carryOut(std::string_view line, CommandActions& actions) {
    const std::optional<Command> command = parseCommand(line);
    if (!command) return false;
    switch (command->verb) {
    case CommandVerb::Cls:
        actions.clearScreen();
        break;
    case CommandVerb::Pause:
        actions.pause();
        break;
    case CommandVerb::Title:
        actions.setTitle(command->argument);
        break;
    case CommandVerb::Color:
        actions.setColors(command->colors);
        break;
    case CommandVerb::Start:
        actions.start(command->argument);
        break;
    }
    return true;
}

// Exact, case-sensitive comparison of whole names; an empty list matches nothing.
bool isSuiteProgram(std::string_view target, const SuitePrograms& programs) {
    for (const std::string& program : programs) {
        if (target == program) return true;
    }
    return false;
}

}  // namespace quorvale
