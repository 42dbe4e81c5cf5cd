// The Launcher's greeting header, launch screen and edition-switch screen, looping until a launch.
#include <string>
#include <string_view>

#include "console/input.h"
#include "launcher/launcher.h"
#include "studio/studio.h"

namespace quorvale::launcher {

namespace {

// The two editions as listed in the greeting header and on the edition-switch screen.
constexpr std::string_view kShellItem = "1.Quorvale World for Windows\n";
constexpr std::string_view kGuideItem = "2.Quorvale World 2025 - Halcyra\n";

struct Edition {
    std::string_view nameLine;
    std::string_view launchItem;
    std::string_view launchCommand;
};

constexpr Edition kShellEdition{"Quorvale World for Windows\n", "1.启动 Quorvale2025-Windows\n", "start Quorvale.exe"};
constexpr Edition kGuideEdition{"Quorvale World 2024 - Halcyra\n", "1.启动 QuorvaleHalcyra\n",
                                "start QuorvaleHalcyra.exe"};

// Remainders take the sign of the number (truncating division): -1 is not odd here.
bool remainderOne(int n) { return n % 2 == 1; }

// xuan never holds a negative odd number here: the switch screen reads again until it chooses.
const Edition& chosenEdition(int xuan) { return remainderOne(xuan) ? kShellEdition : kGuideEdition; }

// The launch screen of the chosen edition, ending on the line where the launch number is typed.
void launchScreen(Launcher& l, const Edition& edition) {
    studioCredit(l.con);
    l.con.write(edition.nameLine);
    studioLogo(l.con);
    l.con.write("\n" + std::string(edition.launchItem) + "2.切换游戏版本\n");
}

// A negative odd number chooses neither edition, so the screen is shown again and read again.
void switchEdition(Launcher& l) {
    do {
        l.con.command("cls");
        l.con.write("选择版本\n" + std::string(kShellItem) + std::string(kGuideItem));
        l.xuan = readInt(l.con.in());
    } while (l.xuan % 2 == -1);
}

}  // namespace

void title(Launcher& l) {
    const bool shell = remainderOne(l.xuan);
    std::string header = "欢迎回来, " + l.name + " !\n" + dateText(l.con.now()) + "\n";
    header += shell ? "> " : "  ";
    header.append(kShellItem);
    header += shell ? "  " : "> ";
    header.append(kGuideItem);
    header += "\n";
    l.con.write(header);
}

void editionLoop(Launcher& l) {
    for (;;) {
        l.con.command("cls");
        title(l);
        const Edition& edition = chosenEdition(l.xuan);
        launchScreen(l, edition);
        const int cdo = readInt(l.con.in());  // the number typed on the launch screen
        if (remainderOne(cdo)) {
            l.con.command(edition.launchCommand);
            return;
        }
        switchEdition(l);
    }
}

}  // namespace quorvale::launcher
