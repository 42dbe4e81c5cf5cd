// The Guide's spine: window title, language prompt, translation note and the endless menu loop.
#include "guide/guide.h"

#include "console/input.h"
#include "guide/pages.h"
#include "guide/say.h"

namespace quorvale::guide {
namespace {

constexpr TextPair kTranslationNote = {"英语翻译为机翻!(百度)", "Translate English into machine translation!(Baidu)"};

constexpr TextPair kMenu[] = {
    {"Quorvale2025-Halcyra", "Quorvale World 2025 - Halcyra"},
    {"功能菜单", "Function menu"},
    {"关于Quorvale(A)", "About Quorvale World(A)"},
    {"蓝屏信息(B)", "Blue screen information(B)"},
    {"关于Talvyr(C)", "About Talvyr(C)"},
    {"语言(D)", "Language(D)"},
    {"请输入下一步的操作", "Please enter the next action"},
};

constexpr TextPair kRefusal[] = {
    {"无法执行操作", "Unable to perform operation"},
    {"3秒后返回", "Return in 3 seconds"},
};

constexpr int kTranslationNoteMs = 2000;
constexpr int kRefusalMs = 3000;

// The prompt is the same in both languages, so it bypasses `say`. A non-number reads as 0
// (Chinese); a number past the 32-bit range reads as the bound (the largest is odd: English).
void chooseLanguage(Guide& g) {
    g.console.write("选择语言 Language\n");
    g.console.write("1.English\n");
    g.console.write("2.中文\n");
    g.lan = readInt(g.console.in());
}

void menuLoop(Guide& g) {
    for (;;) {
        g.console.command("cls");
        sayLines(g, kMenu);
        const char cdo = readChar(g.console.in());  // the command letter
        g.console.command("cls");
        switch (cdo) {
        case 'A':
            About_App(g);
            break;
        case 'B':
            Blue_gai(g);
            break;
        case 'C':
            About_TY(g);
            break;
        case 'D':
            chooseLanguage(g);
            break;
        default:
            sayLines(g, kRefusal);
            g.console.sleep(kRefusalMs);
            break;
        }
    }
}

}  // namespace

int runGuide(Console& console, const Settings& settings) {
    Guide g{console, settings};
    try {
        console.command("title QuorvaleHalcyra");
        chooseLanguage(g);
        console.command("cls");
        say(g, kTranslationNote.chinese, kTranslationNote.english);
        console.sleep(kTranslationNoteMs);
        console.command("cls");
        menuLoop(g);
    } catch (const InputEnded&) {
        // No command ends the Guide; when its input has ended it ends here instead of
        // drawing the menu again and again.
    }
    return 0;
}

}  // namespace quorvale::guide
