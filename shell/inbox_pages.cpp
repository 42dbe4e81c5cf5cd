// The adaptive-content page (J), which stamps the first use of the run, and the inbox page (K).
#include <cstdio>
#include <ctime>
#include <string>

#include "shell/pages.h"
#include "shell/screens.h"
#include "studio/studio.h"

namespace quorvale::shell {

namespace {

// Writes the local date and time of now into the stamp; zeros when the local time is unknown.
void stampFirstUse(Shell& sh) {
    std::tm local{};
    if (!localDate(sh.con.now(), local)) {
        std::snprintf(sh.zsy.start_t, sizeof sh.zsy.start_t, "%s", "0000-00-00 00:00:00");
        return;
    }
    std::snprintf(sh.zsy.start_t, sizeof sh.zsy.start_t, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

PageEnd adaptiveContentPage(Shell& sh) {
    pageTitle(sh, "自适应内容");
    sh.con.command("cls");
    if (sh.zsy.start_t_lock) {
        stampFirstUse(sh);
        sh.zsy.start_t_lock = false;
    }
    sh.con.write(std::string("开始使用自适应内容时间:") + sh.zsy.start_t + "\n");
    sh.con.command("pause");
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

PageEnd inboxPage(Shell& sh) {
    pageTitle(sh, "信息");
    sh.con.command("cls");
    sh.con.write("----------信息----------\n");
    if (sh.message_index == 0) sh.con.write("      这里空空如也~     \n");
    for (std::int32_t i = 0; i < sh.message_index; ++i) {
        const shell::message& entry = sh.message[static_cast<std::size_t>(i)];
        sh.con.write(entry.in + "     " + entry.re + "\n");
    }
    // Everything listed is read now; the entries keep their texts until new messages overwrite them.
    sh.message_index = 0;
    sh.con.command("pause");
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
