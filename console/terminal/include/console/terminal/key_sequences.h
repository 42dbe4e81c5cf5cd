// The escape sequences terminals send for the keys a line read or a message box acts on, by name.
#pragma once

#include <string_view>

namespace quorvale::terminal {

enum class NamedKey { Unnamed, Up, Down, Right, Left, Home, End, Insert, Delete, ShiftTab };

// The key a terminal sends as this sequence (ESC [ ... or ESC O ...), in normal and in application cursor
// mode, as xterm, the Linux console, rxvt and tmux send them; Unnamed for any other (function keys, keys
// with modifiers).
NamedKey namedKey(std::string_view sequence);

}  // namespace quorvale::terminal
