// A command-interpreter line ("title Quorvale - 关于") split into its verb and its argument.
#pragma once

#include <string_view>

namespace quorvale::terminal {

struct CommandLine {
    std::string_view verb;      // the first word
    std::string_view argument;  // the rest, without the blanks around it
};

CommandLine splitCommand(std::string_view line);

}  // namespace quorvale::terminal
