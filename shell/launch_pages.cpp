// The pages that start something beside the Shell: about (A), instructions (N), side town (P)
// and remote update (Q).
#include "console/input.h"
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

constexpr std::string_view kInstallerPath = "/download/Quorvalevovaz226.5-安装向导.exe";
constexpr int kWrongChoiceMs = 3000;  // "出错了,3秒后返回主城", before the way back

PageEnd backToPrompt(Shell& sh) {
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

// Sets the page title, starts the target and goes straight back.
PageEnd launch(Shell& sh, std::string_view pageName, std::string_view target) {
    pageTitle(sh, pageName);
    sh.con.command("start " + std::string(target));
    return backToPrompt(sh);
}

std::string installerAddress(const std::string& host) { return "https://" + host + std::string(kInstallerPath); }

}  // namespace

PageEnd aboutPage(Shell& sh) { return launch(sh, "关于", "About.exe"); }

PageEnd instructionsPage(Shell& sh) { return launch(sh, "说明", "QuorvaleHalcyra.exe"); }

PageEnd sideTownPage(Shell& sh) {
    pageTitle(sh, "副城");
    sh.con.command("cls");
    sh.con.write(
        "          ■副城■          \n"
        "A.Game Center -> Tarrowby\n"
        "B.Wobbet Music -> Quillaby\n");
    const char games = readChar(sh.con.in());
    if (games == 'A') {
        sh.con.command("start Tarrowby.exe");
    } else if (games == 'B') {
        sh.con.command("start aQuillabyMusic.mp3");
    } else {
        sh.con.write("出错了,3秒后返回主城\n");
        sh.con.sleep(kWrongChoiceMs);
    }
    return backToPrompt(sh);
}

// The one page that clears the screen before its page title.
PageEnd remoteUpdatePage(Shell& sh) {
    sh.con.command("cls");
    pageTitle(sh, "远程更新");
    sh.con.write(
        "选择更新渠道及方式\n"
        "1.国内渠道-手动更新\n"
        "2.国外渠道-手动更新\n"
        "3.国内渠道-自动更新(Windows7+)\n"
        "4.国外渠道-自动更新(Windows7+)\n");
    const std::int32_t gxqd = readInt(sh.con.in());  // the update channel and way, 1 to 4
    switch (gxqd) {
    case 1:
        sh.con.command("start " + installerAddress(sh.settings.domesticSiteHost));
        break;
    case 2:
        sh.con.command("start " + installerAddress(sh.settings.foreignSiteHost));
        break;
    case 3:
        sh.con.command("start update-1.bat");
        break;
    case 4:
        sh.con.command("start update-2.bat");
        break;
    default:
        sh.con.write("找不到渠道!\n");
        break;
    }
    sh.con.command("pause");
    return backToPrompt(sh);
}

}  // namespace quorvale::shell
