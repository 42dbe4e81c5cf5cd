// The Guide's information pages. All punctuation is ASCII, in the Chinese texts too.
#include "guide/pages.h"

#include <string>

namespace quorvale::guide {
namespace {

// The dated lines keep this order on purpose: the earliest date stands last.
constexpr TextPair kVersionHistory[] = {
    {"关于Quorvale", "About Quorvale World"},
    {"注意:这个说明针对Quorvale2025", "Note: This instruction is for Quorvale World 2025"},
    {"2024年6月后, 将 分数 改为 资产 !", "After June 2024, change the score to asset!"},
    {"2024年4月后, 增加 Halvex网 !", "After April 2024, add Halvex Net!"},
    {"2024年5月后, 正式启用 Quorvale2024(v2.0) 标准!",
     "After May 2024, the Quorvale World 2024 (v2.0) standard will be officially launched!"},
    {"2024年9月30日后, 正式启用 Quorvale2024(v2.2 Beta) 标准!",
     "After September 30, 2024, the Quorvale World 2024 (v2.2 Beta) standard will be officially launched!"},
    {"2024年12月28日后, 正式启用 Quorvale2025(v2.3) 标准!",
     "After December 28, 2024, the Quorvale World 2025 (v2.3) standard will be officially launched!"},
    {"2024年3月31日下午3点, Quorvale2024 (v1.0) 诞生!",
     "On March 31, 2024 at 3pm, Quorvale World 2024 (v1.0) was born!"},
};

// Blue_gai writes these in this order, E1 first, one code and its meaning per line.
constexpr TextPair kErrorCodes[] = {
    {"E1代表通讯故障", "E1 represents communication failure"},
    {"E2代表程序坞崩溃", "E2 represents program dock crash"},
    {"E3代表部件缺失", "E3 represents missing component"},
    {"E4代表未知故障", "E4 represents unknown fault"},
};

// About_TY writes these two lines before any of the three contact lines.
constexpr TextPair kStudio[] = {
    {"Talvyr工作室(R)成立于2020年", "Talvyr Studio (R) was established in 2020"},
    {"我们的合作商是vossmere研发室(R)", "Our partner is Vossmere R&D Office (R)"},
};

// Contact line prefixes; the address follows each directly (the English ones end in a blank).
constexpr TextPair kStudioContact = {"我们的联系方式:", "Our contact information: "};
// The trailing 1 or 2 in each partner prefix matches the Settings field that About_TY pairs it
// with.
constexpr TextPair kPartnerContact1 = {"vossmere研发室(R)的联系方式1:",
                                       "The contact information for Vossmere R&D Office (R) 1: "};
constexpr TextPair kPartnerContact2 = {"vossmere研发室(R)的联系方式2:",
                                       "The contact information for Vossmere R&D Office (R) 2: "};

// The address is appended to both prefixes before `say` picks one, so the same address follows the
// line in either language.
void sayContact(Guide& guide, const TextPair& prefix, const std::string& address) {
    say(guide, std::string(prefix.chinese) + address, std::string(prefix.english) + address);
}

}  // namespace

// Writes all eight lines in the array's order, then issues "pause"; menuLoop clears the screen
// only after this returns.
void About_App(Guide& guide) {
    sayLines(guide, kVersionHistory);
    guide.console.command("pause");
}

// The `lan` value at the time of the call picks the language for every line of the page.
void Blue_gai(Guide& guide) {
    sayLines(guide, kErrorCodes);
    guide.console.command("pause");
}

// An empty Settings string leaves only its prefix on that line; the studio line always comes
// before partner 1 and partner 2.
void About_TY(Guide& guide) {
    sayLines(guide, kStudio);
    sayContact(guide, kStudioContact, guide.settings.studioContact);
    sayContact(guide, kPartnerContact1, guide.settings.partnerContact1);
    sayContact(guide, kPartnerContact2, guide.settings.partnerContact2);
    guide.console.command("pause");
}

}  // namespace quorvale::guide
