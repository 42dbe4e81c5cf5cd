// Console and box texts: GBK bytes become the right wide characters whatever the system's ANSI code page,
// also when they come one byte at a time.
#include "console/windows/wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/windows/console_box.h"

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

// The typewriter writes one byte at a time: a lead byte waits for its trail byte, never shown alone.
TEST(WideFromGbkPieces, HoldsALeadByteUntilItsTrailByteComes) {
    const std::string text = "A工\n作室";
    WideFromGbkPieces byByte;
    std::wstring shown;
    std::vector<std::wstring> steps;
    for (char byte : text) {
        steps.push_back(byByte.convert(std::string_view(&byte, 1)));
        shown += steps.back();
    }
    EXPECT_EQ(shown + byByte.finish(), L"A\u5de5\n\u4f5c\u5ba4");
    const std::vector<std::wstring> expected = {L"A", L"", L"\u5de5", L"\n", L"", L"\u4f5c", L"", L"\u5ba4"};
    EXPECT_EQ(steps, expected);
}

TEST(WideFromGbkPieces, ALeadByteLeftAtTheEndIsShownAsOneReplacement) {
    WideFromGbkPieces pieces;
    EXPECT_EQ(pieces.convert("ok\xb9"), L"ok");
    EXPECT_EQ(pieces.finish().size(), 1u);
    EXPECT_EQ(pieces.convert("ab"), L"ab");  // nothing is left over from before
}

TEST(ConsoleBoxKey, ConsoleKeysAsTheSharedBoxRuleTellsThemApart) {
    struct Case {
        ConsoleKey key;
        BoxKey boxKey;
    };
    const Case cases[] = {
        {{VK_RETURN, L'\r'}, BoxKey::Enter},
        {{VK_ESCAPE, L'\x1b'}, BoxKey::Escape},
        {{VK_TAB, L'\t'}, BoxKey::Tab},
        {{VK_TAB, 0, true}, BoxKey::ShiftTab},
        {{VK_LEFT, 0}, BoxKey::Left},
        {{VK_RIGHT, 0}, BoxKey::Right},
        {{VK_SPACE, L' '}, BoxKey::Character},
        {{'Y', L'y'}, BoxKey::Character},
        {{'N', L'N', true}, BoxKey::Character},
        {{VK_UP, 0}, BoxKey::Other},
        {{VK_F1, 0}, BoxKey::Other},
        {{VK_SHIFT, 0, true}, BoxKey::Other},
        {{VK_CONTROL, 0}, BoxKey::Other},
        {{0, L'\x4e2d'}, BoxKey::Other},  // a Chinese character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(consoleBoxKey(c.key), c.boxKey)
            << "key " << c.key.virtualKey << " char " << static_cast<int>(c.key.character);
    }
}

}  // namespace
}  // namespace quorvale
