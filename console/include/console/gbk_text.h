// How GBK bytes group into characters: the one rule both backends' edges and the box layout count with.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvale {

// A byte that starts a GBK character of more than one byte (0x81-0xFE), a GB18030 four-byte one too.
bool isGbkLead(unsigned char byte);

// Bytes of the GBK character at the front of the text: 2 for a lead byte with its trail byte, else 1.
std::size_t gbkCharacterLength(std::string_view gbk);

// 1 when the text ends with a lead byte whose trail byte has not come yet, else 0.
std::size_t gbkIncompleteTail(std::string_view gbk);

}  // namespace quorvale
