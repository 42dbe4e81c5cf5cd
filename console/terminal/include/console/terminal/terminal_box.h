// A message box drawn in the terminal at the cursor, answered with single keys, then erased again.
#pragma once

#include <functional>

#include "console/box_layout.h"
#include "console/terminal/key_input.h"
#include "console/terminal/terminal_edge.h"

namespace quorvale::terminal {

// Where the box is drawn: the terminal the keys come from and its charset edge, whether its cursor stands at
// the start of a line, and whether escape sequences may be written there (false for a terminal that shows
// them as text).
struct BoxScreen {
    int fd;
    TerminalEdge& edge;
    bool cursorAtLineStart;
    bool escapes = true;
};

// The box's lines laid out for a terminal of this many columns and rows.
using BoxLayoutForSize = std::function<BoxLayout(int columns, int rows)>;

// Draws the box (GBK lines), waits for the answer and erases the box; returns box::kAnswerOk or
// box::kAnswerCancel. Only keys typed once the box is drawn answer it; those typed before stay kept
// for later reads. The keys follow the shared box rule (boxStep); the button in focus is shown in reverse
// video. The terminal going away counts as Cancel (OK where OK is the only button). The box starts on the
// cursor's line when the cursor stands at the start of a line, else on the line below; a box taller than
// the terminal scrolls its top away, so the button row stays in sight. Without escapes the box is written
// as plain lines, the focus marked by ">" before the button, and left standing. When the terminal is
// resized, the box is laid out for the new size and drawn again from the screen's top, since the terminal
// may have moved or cut its rows: the screen is cleared for it.
int runTerminalBox(const BoxLayoutForSize& layoutFor, bool okCancel, const BoxScreen& screen, KeyReader& keys);

}  // namespace quorvale::terminal
