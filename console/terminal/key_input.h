// Single keys read from the terminal in raw mode, for "pause" and message boxes.
#pragma once

#include "console/terminal/terminal_modes.h"

namespace quorvale::terminal {

struct Key {
    enum class Kind {
        Enter,
        Escape,     // the Esc key alone
        Character,  // one ASCII character, in `character`
        Other,      // arrows, function keys, Alt combinations, a non-ASCII character
        Gone,       // the terminal is gone (hung up, closed): no key will come
    };
    Kind kind;
    char character = 0;
};

// Raw mode on stdin's terminal for its lifetime; reads whole keys from the terminal, never from the
// line buffer of the input stream. Keys typed ahead stay queued for later reads.
class RawKeyReader {
public:
    RawKeyReader();
    Key next();

private:
    ModeGuard raw_;
};

}  // namespace quorvale::terminal
