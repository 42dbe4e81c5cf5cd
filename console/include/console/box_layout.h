// Layout of a message box drawn as text (terminal, Windows console without a desktop): frame, caption, lines, buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// Columns a GBK text takes on a terminal or console: a Chinese character (lead byte 0x81-0xFE and its trail) two, other
// bytes one.
int gbkColumns(std::string_view gbk);

// The lines of the box, all of one width. Text lines (split at its line feeds) that do not fit into
// maxColumns are broken between characters; the box is never narrower than its buttons.
std::vector<std::string> layoutBox(std::string_view text, std::string_view caption, unsigned type, int maxColumns);

}  // namespace quorvale
