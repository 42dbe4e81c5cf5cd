// A message box drawn in the terminal at the cursor, answered with single keys, then erased again.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/key_input.h"

namespace quorvale::terminal {

// Where the box is drawn: the terminal the keys come from, and whether its cursor stands at the start of a line.
struct BoxScreen {
    int fd;
    bool cursorAtLineStart;
};

// Draws the box lines (GBK), waits for the answer and erases the box; returns box::kAnswerOk or
// box::kAnswerCancel. Only keys typed once the box is drawn answer it; those typed before stay kept
// for later reads. OK-only: any key. OK/Cancel: Enter or y is OK, Esc or n (or the terminal going away)
// is Cancel, other keys are ignored. The box starts on the cursor's line when the cursor stands at the
// start of a line, else on the line below.
int runTerminalBox(const std::vector<std::string>& lines, bool okCancel, const BoxScreen& screen, KeyReader& keys);

// Width of the terminal in columns (80 when it does not tell).
int terminalColumns(int fd);

}  // namespace quorvale::terminal
