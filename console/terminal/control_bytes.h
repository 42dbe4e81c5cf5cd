// Text made harmless for a terminal: control bytes that could steer it are shown as "?".
#pragma once

#include <string>
#include <string_view>

namespace quorvale::terminal {

// The GBK text with every C0 control byte except line feed and tab, and DEL, replaced by "?". GBK trail
// bytes are never below 0x40, so Chinese text passes unchanged.
std::string harmlessControls(std::string_view gbk);

}  // namespace quorvale::terminal
