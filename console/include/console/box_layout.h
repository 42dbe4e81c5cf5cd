// Layout of a message box drawn as text (terminal, Windows console without a desktop): frame, caption, lines, buttons.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/box_answer.h"

namespace quorvale {

// Columns a GBK text takes on a terminal or console: a Chinese character (lead byte 0x81-0xFE and its trail) two, other
// bytes one.
int gbkColumns(std::string_view gbk);

// Rows a GBK line takes on a screen `columns` wide that wraps it: a character that does not fit at the end of a
// row starts the next one; a row filled to its last column takes no row more.
int screenRows(std::string_view gbk, int columns);

// Where a button stands in the button row, in bytes.
struct BoxButtonSpan {
    std::size_t offset;
    std::size_t length;
};

struct BoxLayout {
    std::vector<std::string> lines;      // GBK, top to bottom
    std::size_t buttonRow = 0;           // index of the button row in `lines`
    std::vector<BoxButtonSpan> buttons;  // OK, then Cancel where there is one
};

// The lines of the box. Every line of the text stays whole. When the framed box fits into maxColumns and
// maxRows, its lines are all of one width: frame, caption, a blank, the text, a blank, the buttons, frame.
// Otherwise the frame and the blanks are dropped: caption, text lines as they are, buttons, so that a long
// line (an address) is shown in one piece and the button row ends the box.
BoxLayout layoutBox(std::string_view text, std::string_view caption, unsigned type, int maxColumns, int maxRows);

// The span of one button of the layout.
BoxButtonSpan buttonSpan(const BoxLayout& layout, BoxButton button);

}  // namespace quorvale
