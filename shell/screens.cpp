// The Shell's shared screens and animations.
#include "shell/screens.h"

#include <array>
#include <cstdio>

#include "studio/studio.h"

namespace quorvale::shell {

namespace {

// A day of 0 matches every day of that month. For example, any day in March gives "周年庆".
struct Holiday {
    int month;  // 1 to 12
    int day;    // 0: every day of the month
    const char* text;
};

// Applied in this order; a later match would win over an earlier one.
constexpr std::array<Holiday, 6> kHolidays = {{
    {1, 1, "元旦快乐!"},
    {2, 26, "226狂欢节"},
    {5, 1, "5.1劳动节"},
    {10, 1, "10.1国庆节"},
    {3, 0, "周年庆"},
    {4, 0, "周年庆"},
}};

using Frame = std::array<const char*, 5>;

// There are eight five-row frames. jiazai shows each one for 250 ms, so the whole animation runs
// about 2 seconds.
constexpr std::array<Frame, 8> kLoadingFrames = {{
    {"*   *", " * * ", "** **", " *** ", "* * *"},
    {"* *  ", " **  ", "** **", " *** ", "* * *"},
    {"* * *", " *** ", "**   ", " *** ", "* * *"},
    {"* * *", " *** ", "** **", " **  ", "* *  "},
    {"* * *", " *** ", "** **", " * * ", "*   *"},
    {"* * *", " *** ", "** **", "  ** ", "  * *"},
    {"* * *", " *** ", "   **", " *** ", "* * *"},
    {"  * *", "  ** ", "** **", " *** ", "* * *"},
}};
constexpr int kLoadingFrameMs = 250;

// The generation-2 drawings are written once and held for kDrawingMs.
constexpr std::string_view kWaitingLines =
    "*****           \n"
    " ***            \n"
    "  *    等待中...\n"
    " ***            \n"
    "*****           \n";
constexpr std::string_view kSettlingLines =
    "+-----------+          \n"
    "|1.XXX      |          \n"
    "|2.XXX      | 结算中...\n"
    "|3.XXX      |          \n"
    "+-----------+          \n";
// The 3500 ms equals generation 1's total: five passes of 3 × 200 + 100 ms.
constexpr int kDrawingMs = 3500;
constexpr int kDotMs = 200;
constexpr int kPassMs = 100;

constexpr std::array<const char*, 12> kCrashLines = {
    "            Warning            ", "The vossmere is stopping now! ",  "0x040511f23123a1e2bd231231c2222",
    "0x040511f23123a1e2bd231231c9989", "0x040511f23123a1e2bd231231c2212", "0x040511f23123a1e2bd231231c5678",
    "0x040511f23123a1e2bd231231c9089", "0x040511f23123a1e2bd231231c3567", "0x040511f23123a1e2bd231231c2345",
    "0x040511f23123a1e2bd231231caedb", "0x040511f23123a1e2bd231231cc323", "               E4              ",
};
constexpr int kCrashLineMs = 500;
constexpr int kCrashEndMs = 3000;

// Generation 1: the word grows by a full stop every 200 ms, five times on a cleared screen.
void growingDots(Shell& sh, std::string_view word) {
    // Each pass is written and then cleared, so only one growing line is on screen at a time.
    for (int pass = 0; pass < 5; ++pass) {
        sh.con.write(word);
        for (int dot = 0; dot < 3; ++dot) {
            sh.con.write(".");
            sh.con.sleep(kDotMs);
        }
        sh.con.write("\n");
        sh.con.sleep(kPassMs);
        sh.con.command("cls");
    }
}

}  // namespace

void pageTitle(Shell& sh, std::string_view pageName) { sh.con.command("title Quorvale - " + std::string(pageName)); }

std::string headerDate(std::time_t when) {
    std::string text = dateText(when);
    std::tm local{};
    // If the local time is unknown, the plain date text is kept and no holiday text replaces it.
    if (!localDate(when, local)) return text;
    for (const Holiday& h : kHolidays) {
        if (local.tm_mon + 1 == h.month && (h.day == 0 || local.tm_mday == h.day)) text = h.text;
    }
    return text;
}

void title(Shell& sh) {
    sh.con.command("title Quorvale2025");
    // message_index is shown as the unread count in the second header line. snprintf cuts the line
    // at 160 bytes rather than overrunning.
    char line2[160];
    std::snprintf(line2, sizeof line2,
                  "信息(K*%d条未读消息) 商店(L*优惠价) 崩掉~(M) 说明(N) 用户(O) 副城(P) 远程更新(Q)\n",
                  static_cast<int>(sh.message_index));
    // The contact addresses and site hosts come from the Settings that the Shell holds by
    // reference.
    sh.con.write(sh.banben + " " + headerDate(sh.con.now()) +
                 " 关于(A) 关闭(B) 帮助(C) 数学(D) 资产(E) Halvex网(F) 待机(G) 设置(H) 手电筒(I) 自适应内容(J) \n" +
                 line2 + "电子邮箱:" + sh.settings.studioContact + "   备用邮箱:" + sh.settings.backupContact + "\n" +
                 "国外网站:" + sh.settings.foreignSiteHost + "   国内网站:" + sh.settings.domesticSiteHost + "\n");
}

void clearToMenu(Shell& sh) {
    sh.con.command("cls");
    title(sh);
}

void showCodeToSave(Shell& sh, std::string_view note) {
    // The code line comes before the note and the pause, so it stays on screen until the user
    // confirms the save box. The cls at the end then removes it.
    sh.con.write(codeLine(sh));
    sh.con.write(std::string(note) + "\n");
    sh.con.command("pause");
    sh.con.box("保存完毕?", "Save", box::kOk);
    sh.con.command("cls");
}

void jiazai(Shell& sh) {
    sh.con.command("cls");
    for (const Frame& frame : kLoadingFrames) {
        std::string rows;
        for (const char* row : frame) rows += std::string(row) + "\n";
        sh.con.write(rows);
        sh.con.sleep(kLoadingFrameMs);
        sh.con.command("cls");
    }
}

void UI(Shell& sh, int x) {
    sh.con.command("cls");
    // Any x other than 1 or 2 only clears the screen.
    if (x != 1 && x != 2) return;
    // An Orbel other than 1 or 2, which a typed-back code can store, also leaves only the cleared
    // screen.
    if (sh.sz.Orbel == 1) {
        growingDots(sh, x == 1 ? "正在等待" : "结算分数");
    } else if (sh.sz.Orbel == 2) {
        sh.con.write(x == 1 ? kWaitingLines : kSettlingLines);
        sh.con.sleep(kDrawingMs);
    }
}

void pinata(Shell& sh, int p_n, std::int32_t coinx, std::int32_t diamondx, std::int32_t scorex) {
    sh.con.command("cls");
    sh.con.write("你得到了" + std::to_string(p_n) + "个皮纳塔!\n");
    sh.con.command("pause");
    sh.con.command("cls");
    sh.con.write("皮纳塔奖励:\n金币x" + std::to_string(coinx) + "\n钻石x" + std::to_string(diamondx) + "\n分数x" +
                 std::to_string(scorex) + "\n");
    // The rewards are added after they are shown, using saturatingAdd, so a large total stops at
    // the 32-bit maximum instead of wrapping.
    sh.shop.coin = saturatingAdd(sh.shop.coin, coinx);
    sh.shop.diamond = saturatingAdd(sh.shop.diamond, diamondx);
    sh.stu.score = saturatingAdd(sh.stu.score, scorex);
    sh.con.command("pause");
    sh.con.command("cls");
}

void gugao(Shell& sh) {
    // startupResets turns advertisements on, so this box appears unless gugao is later cleared.
    if (sh.stu.gugao) sh.con.box("Karrowmoot永远陪伴!", "广告", box::kOk);
}

void bluegai(Shell& sh) {
    sh.con.command("cls");
    // The crash screen switches the console colours and restores the default 07 only after the
    // last line's hold.
    sh.con.command("color 17");
    for (std::size_t i = 0; i + 1 < kCrashLines.size(); ++i) {
        sh.con.write(std::string(kCrashLines[i]) + "\n");
        sh.con.sleep(kCrashLineMs);
    }
    sh.con.write(std::string(kCrashLines.back()) + "\n");
    sh.con.sleep(kCrashEndMs);
    sh.con.command("color 07");
}

}  // namespace quorvale::shell
