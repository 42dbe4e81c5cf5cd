// The studio's console routines shared by the Shell and the Launcher: typewriter, date text,
// studio credit and studio logo.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "console/console.h"

namespace quorvale {

// Typewriter output: each byte shown at once and followed by 100 ms, then one line end.
void talk(Console& console, std::string_view answer);

// Local calendar date of `when`; false when the local time cannot be obtained.
bool localDate(std::time_t when, std::tm& out);

// Today's date as "%04d/%02d/%02d" (e.g. 2025/06/15); "0000/00/00" when the local time is unknown.
std::string dateText(std::time_t when);

// "Talvyr工作室 x vossmere研发室 出品", typed with talk.
void studioCredit(Console& console);

// The five logo lines: two rings with the studio's and the partner's initials.
void studioLogo(Console& console);

}  // namespace quorvale
