// Converts between GBK text and wide characters with the platform's code page 936 table.
#include "console/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "console/gbk_text.h"

namespace quorvale {

std::wstring wideFromGbk(std::string_view gbk) {
    // The call takes an int length; console texts are far shorter than that.
    const int size = static_cast<int>(std::min<std::size_t>(gbk.size(), INT_MAX));
    // Empty input returns at once, without calling the platform with a length of 0.
    if (size == 0) {
        return {};
    }
    // The first call, with no buffer, asks for the length; the second fills a string of exactly
    // that size. A failed first call gives an empty result.
    const int wideSize = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, nullptr, 0);
    if (wideSize <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, wide.data(), wideSize);
    return wide;
}

std::string gbkFromWide(std::wstring_view wide) {
    const int size = static_cast<int>(std::min<std::size_t>(wide.size(), INT_MAX));
    if (size == 0) {
        return {};
    }
    // Same two-call pattern as wideFromGbk, with "?" for characters GBK lacks.
    const int gbkSize = WideCharToMultiByte(kGbkCodePage, 0, wide.data(), size, nullptr, 0, "?", nullptr);
    if (gbkSize <= 0) {
        return {};
    }
    std::string gbk(static_cast<std::size_t>(gbkSize), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, wide.data(), size, gbk.data(), gbkSize, "?", nullptr);
    return gbk;
}

std::wstring WideFromGbkPieces::convert(std::string_view piece) {
    held_.append(piece);
    // Only the bytes before the incomplete tail are converted; a piece ending in a lone lead byte
    // converts all but that byte, which stays in held_ for the next piece.
    const std::size_t complete = held_.size() - gbkIncompleteTail(held_);
    std::wstring wide = wideFromGbk(std::string_view(held_).substr(0, complete));
    held_.erase(0, complete);
    return wide;
}

// What is held is converted as it stands and cleared, so a second finish returns nothing.
std::wstring WideFromGbkPieces::finish() {
    std::wstring wide = wideFromGbk(held_);
    held_.clear();
    return wide;
}

}  // namespace quorvale
