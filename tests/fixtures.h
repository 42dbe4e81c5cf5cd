// Fixtures the test files share: settings with recognisable values, box answers, a fixed day, the
// typewriter's transcript and the studio logo.
#pragma once

#include <ctime>
#include <string>

#include "config/settings.h"
#include "console/console.h"

namespace quorvale::testing {

// Settings with recognisable values, so tests see where each one is shown.
inline Settings testSettings() {
    Settings s;
    s.studioContact = "studio@test.example";
    s.backupContact = "backup@test.example";
    s.foreignSiteHost = "foreign.test.example";
    s.domesticSiteHost = "domestic.test.example";
    s.chatPageAddress = "chat.test.example";
    s.partnerContact1 = "partner1@test.example";
    s.partnerContact2 = "partner2@test.example";
    s.developerPassword = "6157";
    s.adminName1 = "QELT";
    s.adminName2 = "MOBRA";
    s.adminPassword = "qurel";
    s.rootAdminPassword = "tessfarow";
    return s;
}

// Answers for OK/Cancel boxes.
constexpr int kOk = box::kAnswerOk;
constexpr int kCancel = box::kAnswerCancel;
constexpr int kUnasked = box::kAnswerUnasked;

// 2025-06-15 09:05:03 UTC, a day with no holiday text.
constexpr std::time_t kJune15 = 1749978303;

// The typewriter's transcript of a text: each byte, then 100 ms; then a line end.
inline std::string typed(const std::string& text) {
    std::string out;
    for (char c : text) out += std::string(1, c) + "[sleep 100]";
    return out + "\n";
}

// The studio logo, as the Shell's opening and the Launcher's screen show it.
inline const std::string kStudioLogo =
    "  ***** Y         ***** M\n"
    " **   **         **   ** \n"
    "**  T  **   X   **  V  **\n"
    " **   **         **   ** \n"
    "  *****           *****  \n";

}  // namespace quorvale::testing
