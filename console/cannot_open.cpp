// The texts of the box that says why a "start" target cannot be opened.
#include "console/cannot_open.h"

namespace quorvale {

std::string cannotOpenText(std::string_view targetGbk, StartFailure failure, std::string_view helperUtf8) {
    const std::string target(targetGbk);
    switch (failure) {
    case StartFailure::FileMissing:
        return "系统找不到文件 " + target + "。";
    case StartFailure::NoWindow:
        return "无法启动:\n" + target + "\n这里没有 tmux、图形界面或终端可以运行它。";
    case StartFailure::NoDisplay:
        return "无法打开:\n" + target + "\n这台机器没有图形界面,没有程序可以打开它。";
    case StartFailure::CannotRun:
        return "无法启动:\n" + target;
    case StartFailure::NotHere:
        return "无法打开:\n" + target + "\n这里看不到窗口,没有程序可以在这里打开它。";
    case StartFailure::NoOpener:
        break;
    }
    if (helperUtf8.empty()) return "无法打开:\n" + target + "\n这台机器上没有可以打开它的程序。";
    // The helper's name is ASCII (tmux, x-terminal-emulator, xdg-open, open): the same bytes in GBK.
    return "无法打开:\n" + target + "\n这台机器上没有可以打开它的程序(" + std::string(helperUtf8) + ")。";
}

}  // namespace quorvale
