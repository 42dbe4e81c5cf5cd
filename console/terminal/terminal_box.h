// A message box drawn in the terminal at the cursor, answered with single keys, then erased again.
#pragma once

#include <string>
#include <vector>

namespace quorvale::terminal {

// Draws the box lines (GBK), waits for the answer and erases the box; returns box::kAnswerOk or
// box::kAnswerCancel. OK-only: any key. OK/Cancel: Enter or y is OK, Esc or n (or the terminal
// going away) is Cancel, other keys are ignored. The box starts on the cursor's line when the cursor
// stands at the start of a line, else on the line below.
int runTerminalBox(const std::vector<std::string>& lines, bool okCancel, bool cursorAtLineStart);

// Width of the terminal on stdout in columns (80 when it does not tell).
int terminalColumns();

}  // namespace quorvale::terminal
