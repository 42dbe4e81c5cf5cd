// The sixteen console colours of "color BF" on the ANSI/aixterm palette.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvale::terminal {

// The SGR sequence for a "color" argument: two hex digits, background then text. Nothing for an
// argument that is not two hex digits, or that gives text and background the same colour (which
// the command interpreter refuses as well).
std::optional<std::string> colorSequence(std::string_view argument);

}  // namespace quorvale::terminal
