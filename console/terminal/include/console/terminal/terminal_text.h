// What the terminal backend makes of the bytes it is given: user text made harmless, console colours as SGR.
#pragma once

#include <string>
#include <string_view>

#include "console/command.h"

namespace quorvale::terminal {

// The GBK text with every C0 control byte except line feed and tab, and DEL, replaced by "?". GBK trail
// bytes are never below 0x40, so Chinese text passes unchanged.
std::string harmlessControls(std::string_view gbk);

// The SGR sequence for the sixteen console colours on the ANSI/aixterm palette.
std::string colorSequence(const ConsoleColors& colors);

}  // namespace quorvale::terminal
