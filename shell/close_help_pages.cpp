// The close page (B), which writes the data compression code, and the help page (C).
#include "console/console.h"
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

constexpr int kCachingMs = 1000;  // "正在缓存...", before the code to save
constexpr int kSyncingMs = 500;   // "正在同步云端服务器...", before the help box

}  // namespace

PageEnd closePage(Shell& sh) {
    pageTitle(sh, "关闭");
    sh.con.command("cls");
    sh.con.write("正在缓存...\n");
    sh.con.sleep(kCachingMs);
    sh.con.command("cls");
    showCodeToSave(sh, kSaveCodeNote);
    return PageEnd::EndProgram;
}

PageEnd helpPage(Shell& sh) {
    pageTitle(sh, "帮助");
    sh.con.write("正在同步云端服务器...\n");
    sh.con.sleep(kSyncingMs);
    sh.con.box(
        "Quorvale是一个可以进行很多事情的软件!\n其功能包括但不限于学习、玩乐!\n1.0版本可以进行简单的操作\n2."
        "0更好用\n后续尽情期待...",
        "Help", box::kOk);
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
