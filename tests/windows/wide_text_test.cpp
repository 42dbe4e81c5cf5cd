// Message-box texts: GBK bytes become the right wide characters whatever the system's ANSI code page.
#include "console/windows/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvale {
namespace {

TEST(WideFromGbk, ConvertsFromCodePage936) {
    struct Case {
        std::string gbk;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"OK", L"OK"},
        {"警告", L"\u8b66\u544a"},
        {"没有这个选项!", L"\u6ca1\u6709\u8fd9\u4e2a\u9009\u9879!"},
        {"Talvyr工作室\n第二行", L"Talvyr\u5de5\u4f5c\u5ba4\n\u7b2c\u4e8c\u884c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wideFromGbk(c.gbk), c.wide) << c.gbk;
    }
}

}  // namespace
}  // namespace quorvale
