// Converts GBK text to wide characters with the platform's code page 936 table.
#include "console/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace quorvale {

namespace {
constexpr UINT kGbkCodePage = 936;
}  // namespace

std::wstring wideFromGbk(std::string_view gbk) {
    // The call takes an int length; console texts are far shorter than that.
    const int size = static_cast<int>(std::min<std::size_t>(gbk.size(), INT_MAX));
    if (size == 0) {
        return {};
    }
    const int wideSize = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, nullptr, 0);
    if (wideSize <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, wide.data(), wideSize);
    return wide;
}

}  // namespace quorvale
