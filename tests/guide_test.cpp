// The Guide through the scripted backend: language rule, pages, menu commands, end of input.
#include "guide/guide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "console/scripted_console.h"
#include "fixtures.h"

namespace quorvale {
namespace {

// The lines the user must see, kept apart from the program's own tables.
struct Screen {
    // Holds the expected lines of one screen in both languages; lines() picks one list and ends
    // each line with "\n".
    std::vector<std::string> chinese;
    std::vector<std::string> english;
};

// The language prompt is the same in both languages, so tests append it without a Lang.
const std::string kPrompt = "选择语言 Language\n1.English\n2.中文\n";

// The menu is printed after start-up and again after every page and every refusal.
const Screen kMenu = {
    {"Quorvale2025-Halcyra", "功能菜单", "关于Quorvale(A)", "蓝屏信息(B)", "关于Talvyr(C)", "语言(D)",
     "请输入下一步的操作"},
    {"Quorvale World 2025 - Halcyra", "Function menu", "About Quorvale World(A)", "Blue screen information(B)",
     "About Talvyr(C)", "Language(D)", "Please enter the next action"},
};

// The note follows only the first language choice; choosing a language again with D shows no note.
const Screen kNote = {{"英语翻译为机翻!(百度)"}, {"Translate English into machine translation!(Baidu)"}};

// Shown with a 3000 ms sleep for any menu byte that is not one of the command letters.
const Screen kRefusal = {{"无法执行操作", "3秒后返回"}, {"Unable to perform operation", "Return in 3 seconds"}};

const Screen kVersionHistory = {
    {"关于Quorvale", "注意:这个说明针对Quorvale2025", "2024年6月后, 将 分数 改为 资产 !",
     "2024年4月后, 增加 Halvex网 !", "2024年5月后, 正式启用 Quorvale2024(v2.0) 标准!",
     "2024年9月30日后, 正式启用 Quorvale2024(v2.2 Beta) 标准!", "2024年12月28日后, 正式启用 Quorvale2025(v2.3) 标准!",
     "2024年3月31日下午3点, Quorvale2024 (v1.0) 诞生!"},
    {"About Quorvale World", "Note: This instruction is for Quorvale World 2025",
     "After June 2024, change the score to asset!", "After April 2024, add Halvex Net!",
     "After May 2024, the Quorvale World 2024 (v2.0) standard will be officially launched!",
     "After September 30, 2024, the Quorvale World 2024 (v2.2 Beta) standard will be officially launched!",
     "After December 28, 2024, the Quorvale World 2025 (v2.3) standard will be officially launched!",
     "On March 31, 2024 at 3pm, Quorvale World 2024 (v1.0) was born!"},
};

const Screen kErrorCodes = {
    {"E1代表通讯故障", "E2代表程序坞崩溃", "E3代表部件缺失", "E4代表未知故障"},
    {"E1 represents communication failure", "E2 represents program dock crash", "E3 represents missing component",
     "E4 represents unknown fault"},
};

// The contact lines carry the values from testSettings(), so this page checks that each setting
// appears where it belongs.
const Screen kStudio = {
    {"Talvyr工作室(R)成立于2020年", "我们的合作商是vossmere研发室(R)", "我们的联系方式:studio@test.example",
     "vossmere研发室(R)的联系方式1:partner1@test.example", "vossmere研发室(R)的联系方式2:partner2@test.example"},
    {"Talvyr Studio (R) was established in 2020", "Our partner is Vossmere R&D Office (R)",
     "Our contact information: studio@test.example",
     "The contact information for Vossmere R&D Office (R) 1: partner1@test.example",
     "The contact information for Vossmere R&D Office (R) 2: partner2@test.example"},
};

enum class Lang { Chinese, English };

// Joins one language's lines of a screen, each ending in "\n".
std::string lines(const Screen& screen, Lang lang) {
    std::string out;
    for (const std::string& line : lang == Lang::English ? screen.english : screen.chinese) out += line + "\n";
    return out;
}

// Everything before the first command is read: title, prompt, note, and the first menu.
std::string startUp(Lang lang) {
    // Bracketed tokens are commands recorded by the scripted console. The language read adds
    // nothing, so the prompt runs straight into the first clear.
    return "[title QuorvaleHalcyra]" + kPrompt + "[cls]" + lines(kNote, lang) + "[sleep 2000][cls][cls]" +
           lines(kMenu, lang);
}

// What one run of the Guide returned, plus everything the scripted console recorded.
struct GuideRun {
    int result;
    std::string transcript;
};

// Each run gets a fresh console fed with `typed` and the recognisable settings, so cases cannot
// affect each other.
GuideRun runWith(const std::string& typed) {
    ScriptedConsole console(typed);
    console.setEventLimit(1000);
    const Settings settings = testing::testSettings();
    const int result = guide::runGuide(console, settings);
    return {result, console.transcript()};
}

// English is chosen only when the number's remainder by 2 is 1, so -1 stays Chinese. A non-number
// reads as 0, which is Chinese. 99999999999 clamps to 2147483647, which is odd, so English;
// -99999999999 clamps to the smallest value, which is even, so Chinese.
TEST(GuideLanguage, OnlyAPositiveOddNumberChoosesEnglish) {
    struct Case {
        const char* typed;
        Lang lang;
    };
    const Case cases[] = {
        {"1", Lang::English},
        {"3", Lang::English},
        {"2", Lang::Chinese},
        {"0", Lang::Chinese},
        {"4", Lang::Chinese},
        {"-1", Lang::Chinese},
        {"-2", Lang::Chinese},
        {"abc", Lang::Chinese},
        {"99999999999", Lang::English},   // past the range: the largest value, odd
        {"-99999999999", Lang::Chinese},  // the smallest value, even
    };
    // Each case ends its input at the first menu read, so the transcript stops after the menu and
    // the result is 0.
    for (const Case& c : cases) {
        const GuideRun run = runWith(std::string(c.typed) + "\n");
        EXPECT_EQ(run.result, 0) << c.typed;
        EXPECT_EQ(run.transcript, startUp(c.lang)) << c.typed;
    }
}

// A page is a clear, its lines, a pause, a clear, and the menu again.
TEST(GuidePages, EachPageInEachLanguageLineForLine) {
    struct Case {
        const char* typed;
        Lang lang;
        const Screen* page;
    };
    // Blanks and empty lines before the command letter are skipped.
    const Case cases[] = {
        {"2\nA\n", Lang::Chinese, &kVersionHistory},
        {"1\n\n  \tA\n", Lang::English, &kVersionHistory},
        {"2\nB\n", Lang::Chinese, &kErrorCodes},
        {"1\nB\n", Lang::English, &kErrorCodes},
        {"2\nC\n", Lang::Chinese, &kStudio},
        {"1\nC\n", Lang::English, &kStudio},
        // A failed language read leaves the input usable: the next command still works.
        {"abc B\n", Lang::Chinese, &kErrorCodes},
        {"99999999999 B\n", Lang::English, &kErrorCodes},
    };
    // Each case checks the whole transcript, so any extra or missing line on a page fails.
    for (const Case& c : cases) {
        const GuideRun run = runWith(c.typed);
        EXPECT_EQ(run.transcript,
                  startUp(c.lang) + "[cls]" + lines(*c.page, c.lang) + "[pause][cls]" + lines(kMenu, c.lang))
            << c.typed;
    }
}

// Commands are single uppercase bytes: lowercase "d", "E", a digit and "?" are all refused.
TEST(GuideMenu, AnyOtherByteIsRefusedForThreeSeconds) {
    for (const char* typed : {"a", "d", "E", "1", "?"}) {
        const GuideRun run = runWith(std::string("1\n") + typed + "\n");
        EXPECT_EQ(run.transcript, startUp(Lang::English) + "[cls]" + lines(kRefusal, Lang::English) +
                                      "[sleep 3000][cls]" + lines(kMenu, Lang::English))
            << typed;
    }
}

// The menu reads one byte per command, so a two-byte GBK character is handled as two commands, one
// after the other.
TEST(GuideMenu, AChineseCharacterCountsAsTwoCommands) {
    const std::string refused =
        "[cls]" + lines(kRefusal, Lang::Chinese) + "[sleep 3000][cls]" + lines(kMenu, Lang::Chinese);
    // 中 is D6 D0: both bytes are refused.
    EXPECT_EQ(runWith("2\n中\n").transcript, startUp(Lang::Chinese) + refused + refused);
    // 丄 is 81 41: the trail byte is an "A" and opens the version history after the refusal.
    EXPECT_EQ(runWith("2\n丄\n").transcript, startUp(Lang::Chinese) + refused + "[cls]" +
                                                 lines(kVersionHistory, Lang::Chinese) + "[pause][cls]" +
                                                 lines(kMenu, Lang::Chinese));
}

// After D the language is read from what is already buffered, so "1" there switches to English
// without waiting.
TEST(GuideMenu, TypedAheadCommandsRunWithoutWaiting) {
    // AD: the page, its pause, the menu, then the prompt at once; the input ends at the prompt.
    EXPECT_EQ(runWith("2\nAD\n").transcript, startUp(Lang::Chinese) + "[cls]" + lines(kVersionHistory, Lang::Chinese) +
                                                 "[pause][cls]" + lines(kMenu, Lang::Chinese) + "[cls]" + kPrompt);
    // D1: the same prompt whatever the language, the buffered 1 switches to English, and no note follows.
    EXPECT_EQ(runWith("2\nD1\n").transcript,
              startUp(Lang::Chinese) + "[cls]" + kPrompt + "[cls]" + lines(kMenu, Lang::English));
}

// After "2" the next page and menu come out in Chinese, so the chosen language applies to every
// later line.
TEST(GuideMenu, LanguageChangeRewritesEveryLineOfTheNextPage) {
    EXPECT_EQ(runWith("1\nB D 2 B").transcript,
              startUp(Lang::English) + "[cls]" + lines(kErrorCodes, Lang::English) + "[pause][cls]" +
                  lines(kMenu, Lang::English) + "[cls]" + kPrompt + "[cls]" + lines(kMenu, Lang::Chinese) + "[cls]" +
                  lines(kErrorCodes, Lang::Chinese) + "[pause][cls]" + lines(kMenu, Lang::Chinese));
}

// Input with only blanks ends at the language read; the Guide returns 0, having shown only its
// title and prompt.
TEST(GuideEnd, EndOfInputAtTheFirstPromptEndsWithZero) {
    const GuideRun run = runWith("  \n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.transcript, "[title QuorvaleHalcyra]" + kPrompt);
}

}  // namespace
}  // namespace quorvale
