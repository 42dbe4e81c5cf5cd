// GBK (code page 936) text turned into the wide characters that the Windows wide-character calls take, and back.
#pragma once

#include <string>
#include <string_view>

namespace quorvale {

// Every text is GBK: code page 936, whatever the system's ANSI code page is.
constexpr unsigned kGbkCodePage = 936;

// Converts from code page 936; bytes that are not GBK become the platform's replacement character.
std::wstring wideFromGbk(std::string_view gbk);

// Converts to code page 936; characters that GBK lacks become "?".
std::string gbkFromWide(std::wstring_view wide);

// Converts text that arrives in pieces (the typewriter writes one byte at a time): a lead byte at the
// end of a piece waits for its trail byte in the next one.
class WideFromGbkPieces {
public:
    // The converted piece, less a lead byte at its end.
    std::wstring convert(std::string_view piece);
    // Ends the text: a held lead byte is converted alone (to the replacement character).
    std::wstring finish();

private:
    std::string held_;
};

}  // namespace quorvale
