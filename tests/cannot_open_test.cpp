// The box that says why a "start" target cannot be opened: each reason in words, the target whole on a line.
#include "console/cannot_open.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvale {
namespace {

TEST(CannotOpenText, SaysWhyWithTheTargetWholeOnALineOfItsOwn) {
    const std::string address = "https://example.org/download/Quorvalevovaz226.5-安装向导.exe";
    const struct {
        StartFailure failure;
        std::string target;
        const char* helper;
        std::string text;
    } cases[] = {
        {StartFailure::FileMissing, "Tarrowby.exe", "", "系统找不到文件 Tarrowby.exe。"},
        {StartFailure::NoWindow, "Tarrowby.exe", "",
         "无法启动:\nTarrowby.exe\n这里没有 tmux、图形界面或终端可以运行它。"},
        {StartFailure::NoDisplay, address, "", "无法打开:\n" + address + "\n这台机器没有图形界面,没有程序可以打开它。"},
        {StartFailure::NoOpener, "a.mp3", "xdg-open", "无法打开:\na.mp3\n这台机器上没有可以打开它的程序(xdg-open)。"},
        {StartFailure::NoOpener, "a.mp3", "", "无法打开:\na.mp3\n这台机器上没有可以打开它的程序。"},
        {StartFailure::CannotRun, "Quorvale.exe", "", "无法启动:\nQuorvale.exe"},
        {StartFailure::NotHere, address, "", "无法打开:\n" + address + "\n这里看不到窗口,没有程序可以在这里打开它。"},
    };
    for (const auto& c : cases) EXPECT_EQ(cannotOpenText(c.target, c.failure, c.helper), c.text) << c.target;
}

}  // namespace
}  // namespace quorvale
