// What a terminal tells about itself: its size, and the editing keys its settings name (stty).
#pragma once

#include "console/terminal/line_editor.h"

namespace quorvale::terminal {

// The terminal's size in columns and rows; 0 for what it does not tell (not a terminal, a pty never sized).
struct TerminalSize {
    int columns = 0;
    int rows = 0;
};
TerminalSize terminalSize(int fd);

// The room a message box lays itself out in: the terminal's width and height, 80 and 24 where it does not
// tell.
int terminalColumns(int fd);
int terminalRows(int fd);

// The erase, kill and werase keys set for the terminal (stty); the usual ones when it is no terminal.
EditingKeys terminalEditingKeys(int fd);

}  // namespace quorvale::terminal
