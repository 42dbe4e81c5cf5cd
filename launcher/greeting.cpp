// The Launcher's greeting: the user-name prompt and the greeting, each sliding up the screen.
#include <string>
#include <string_view>

#include "console/input.h"
#include "launcher/launcher.h"

namespace quorvale::launcher {

namespace {

// The blank lines of the greeting screens hold seven blanks each.
constexpr std::string_view kBlankLine = "       \n";
constexpr int kSlideStepMs = 500;       // between two positions of a sliding text
constexpr int kGreetingShownMs = 1000;  // the greeting at its top position, before the screen is cleared

// Clears the screen and writes `text` between `above` and `below` blank lines.
void slide(Console& con, int above, std::string_view text, int below) {
    con.command("cls");
    std::string screen;
    for (int i = 0; i < above; ++i) screen.append(kBlankLine);
    screen.append(text);
    for (int i = 0; i < below; ++i) screen.append(kBlankLine);
    con.write(screen);
}

}  // namespace

void welcome(Launcher& l) {
    slide(l.con, 4, "用户名:\n", 0);
    l.con.sleep(kSlideStepMs);
    slide(l.con, 3, "用户名:\n", 1);
    l.con.sleep(kSlideStepMs);
    // The cursor waits right after the colon; blank lines typed before the name are skipped.
    slide(l.con, 2, "用户名:", 0);
    l.name = readWord(l.con.in());

    const std::string greeting = "你好, " + l.name + " !\n";
    slide(l.con, 4, greeting, 0);
    l.con.sleep(kSlideStepMs);
    slide(l.con, 3, greeting, 1);
    l.con.sleep(kSlideStepMs);
    slide(l.con, 2, greeting, 2);
    l.con.sleep(kGreetingShownMs);
    l.con.command("cls");
}

}  // namespace quorvale::launcher
