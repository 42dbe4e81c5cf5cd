// Splits a command line at its first blank.
#include "console/terminal/command_line.h"

namespace quorvale::terminal {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// The views point into the caller's text. For example, "  color  0A " gives verb "color" and
// argument "0A". A line with no blank gives an empty argument, and an all-blank line gives two
// empty views.
CommandLine splitCommand(std::string_view line) {
    line = trim(line);
    const std::size_t blank = line.find_first_of(kBlanks);
    if (blank == std::string_view::npos) return {line, {}};
    return {line.substr(0, blank), trim(line.substr(blank))};
}

}  // namespace quorvale::terminal
