// The studio's console routines shared by the Shell and the Launcher.
#include "studio/studio.h"

#include <cstdio>

namespace quorvale {

namespace {
constexpr int kTypewriterStepMs = 100;
constexpr std::string_view kStudioCredit = "Talvyr工作室 x vossmere研发室 出品";
constexpr std::string_view kStudioLogo =
    "  ***** Y         ***** M\n"
    " **   **         **   ** \n"
    "**  T  **   X   **  V  **\n"
    " **   **         **   ** \n"
    "  *****           *****  \n";
}  // namespace

void talk(Console& console, std::string_view answer) {
    for (char byte : answer) {
        console.write(std::string_view(&byte, 1));
        console.sleep(kTypewriterStepMs);
    }
    console.write("\n");
}

bool localDate(std::time_t when, std::tm& out) {
    // One thread only, so the shared result of localtime is copied at once.
    const std::tm* local = std::localtime(&when);
    if (local == nullptr) return false;
    out = *local;
    return true;
}

std::string dateText(std::time_t when) {
    std::tm local{};
    if (!localDate(when, local)) return "0000/00/00";
    // The text holds at most 19 bytes, as the 20-byte date buffer it stands for.
    char formatted[48];
    std::snprintf(formatted, sizeof formatted, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return std::string(formatted).substr(0, 19);
}

void studioCredit(Console& console) { talk(console, kStudioCredit); }

void studioLogo(Console& console) { console.write(kStudioLogo); }

}  // namespace quorvale
