// UTF-8 characters decoded to code points, and the columns a terminal gives each (current Unicode tables).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvale::terminal {

// The code point of one whole UTF-8 character; nothing for a sequence that is no character (cut short,
// broken, overlong, a surrogate, past U+10FFFF).
std::optional<std::uint32_t> decodeUtf8(std::string_view character);

// Columns a terminal gives a code point: 0 for combining marks and format characters, 2 for East Asian
// wide and full-width characters (CJK, Hangul, most emoji), 1 for the rest.
int codePointColumns(std::uint32_t codePoint);

// Columns a UTF-8 character takes on a terminal: those of its code point; 1 for bytes that are no
// character (shown as one replacement), 0 for nothing.
int characterColumns(std::string_view utf8);

}  // namespace quorvale::terminal
