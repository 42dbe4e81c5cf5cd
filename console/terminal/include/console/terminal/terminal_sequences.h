// Every escape sequence the terminal backend sends, by name; no other file spells out a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace quorvale::terminal::sequence {

// Whether a terminal of this kind (TERM's value; empty when unset) takes escape sequences: a dumb
// terminal (an editor's shell buffer) would show them as text.
bool terminalTakesEscapes(std::string_view term);

// Screen ("cls", colours, erasing a message box).
constexpr std::string_view kCursorHome = "\033[H";        // CUP: cursor to row 1, column 1
constexpr std::string_view kClearScreen = "\033[2J";      // ED 2: erase the whole screen in the current colours
constexpr std::string_view kClearScrollback = "\033[3J";  // ED 3: erase the scrollback (xterm)
constexpr std::string_view kEraseBelow = "\033[J";        // ED 0: erase from the cursor to the end of the screen
constexpr std::string_view kEraseLine = "\033[2K";        // EL 2: erase the cursor's line

// Cursor (message box).
constexpr std::string_view kSaveCursor =
    "\033"
    "7";  // DECSC: remember position and attributes
constexpr std::string_view kRestoreCursor =
    "\033"
    "8";  // DECRC: go back to what DECSC remembered
constexpr std::string_view kIndex =
    "\033"
    "D";                                               // IND: one line down, scrolling at the bottom, column kept
constexpr std::string_view kHideCursor = "\033[?25l";  // DECTCEM off
constexpr std::string_view kShowCursor = "\033[?25h";  // DECTCEM on

constexpr std::string_view kReverseVideo = "\033[7m";      // SGR 7: the button in focus, colours swapped
constexpr std::string_view kReverseVideoOff = "\033[27m";  // SGR 27: back to the colours in use

// CUU / CUD: the cursor n lines up or down, stopping at the screen's edge; nothing for n <= 0.
std::string cursorUp(int lines);
std::string cursorDown(int lines);
// CUF: the cursor n columns right, stopping at the row's end; nothing for n <= 0 (line editing).
std::string cursorForward(int columns);

// Colours ("color BF").
constexpr std::string_view kResetColors = "\033[0m";  // SGR 0: the terminal's own colours
// SGR with a text colour (30-37, 90-97) and a background colour (40-47, 100-107).
std::string colors(int textSgr, int backgroundSgr);

// Window title ("title X").
constexpr std::string_view kPushTitle = "\033[22;0t";  // XTWINOPS 22: keep the terminal's own title
constexpr std::string_view kPopTitle = "\033[23;0t";   // XTWINOPS 23: bring it back
// OSC 2 with a UTF-8 title; control bytes in it are dropped so they cannot end the sequence early.
std::string windowTitle(std::string_view utf8);

// Sent once when the program ends (exit or signal): terminal colours, cursor shown, and the
// terminal's own title when a title was set.
constexpr std::string_view kResetScreen = "\033[0m\033[?25h";
constexpr std::string_view kResetScreenAndTitle = "\033[0m\033[?25h\033[23;0t";

}  // namespace quorvale::terminal::sequence
