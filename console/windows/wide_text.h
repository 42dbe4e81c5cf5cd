// GBK (code page 936) text turned into the wide characters that the Windows wide-character calls take.
#pragma once

#include <string>
#include <string_view>

namespace quorvale {

// Converts from code page 936 whatever the system's ANSI code page is; bytes that are not GBK
// become the platform's replacement character.
std::wstring wideFromGbk(std::string_view gbk);

}  // namespace quorvale
