// The settings page (H) with its general and developer options, the flashlight (I) and standby (G).
#include <string>

#include "console/input.h"
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

constexpr int kPreparingMs = 1000;  // "正在准备...", before standby is ready

// Day mode or dark mode; any other choice is refused and the colours stay.
void generalOptions(Shell& sh) {
    sh.con.command("cls");
    sh.con.write("常规选项\nA......白日模式\nB......深色模式\n请选择\n");
    const char cd = readChar(sh.con.in());  // the option chosen
    sh.con.command("cls");
    if (cd == 'A') {
        sh.con.command("color 70");
        sh.con.command("cls");
    } else if (cd == 'B') {
        sh.con.command("color 07");
        sh.con.command("cls");
    } else {
        sh.con.box("没有这个选项!", "警告", box::kOk);
    }
}

// Unlocks the developer options for this run when the developer password is typed. Nothing is
// shown either way: the options open at the next visit.
void passwordCheck(Shell& sh) {
    sh.con.box("你没有权限!", "开发者模式", box::kOk);
    if (sh.con.box("你需要键入密码!", "安全验证", box::kOkCancel) != box::kAnswerOk) return;
    sh.con.write("密码?\n");
    bool right = false;
    {
        HiddenInput guard(sh.con);
        const std::string pawo = readWord(sh.con.in());  // the password typed
        right = pawo == sh.settings.developerPassword;
    }
    if (right) sh.stu.kaifa = true;
}

// The advertisement switch.
void developerOptions(Shell& sh) {
    sh.con.command("cls");
    sh.con.write(std::string("开发者选项\nA.广告推荐  ") + (sh.stu.gugao ? "YES" : "NO") + "\n请选择\n");
    const char cd = readChar(sh.con.in());  // the option chosen
    sh.con.command("cls");
    if (cd == 'A') sh.stu.gugao = !sh.stu.gugao;
}

// Carries out the choice typed on the settings page; any other choice does nothing.
void setting(Shell& sh, char c) {
    if (c == 'A') {
        generalOptions(sh);
    } else if (c == 'B') {
        if (sh.stu.kaifa) {
            developerOptions(sh);
        } else {
            passwordCheck(sh);
        }
    }
}

}  // namespace

PageEnd settingsPage(Shell& sh) {
    pageTitle(sh, "设置");
    sh.con.command("cls");
    sh.con.write("A......常规选项\nB......开发者选项(*需要权限)\n请选择\n");
    const char cc = readChar(sh.con.in());  // A general options, B developer options
    setting(sh, cc);
    sh.con.command("pause");
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

PageEnd flashlightPage(Shell& sh) {
    pageTitle(sh, "手电筒");
    sh.con.command("cls");
    sh.con.command("color 7f");
    sh.con.command("pause");
    sh.con.command("cls");
    // Always back to the dark-mode colours, whatever was in force before.
    sh.con.command("color 07");
    title(sh);
    return PageEnd::BackToPrompt;
}

PageEnd standbyPage(Shell& sh) {
    pageTitle(sh, "待机");
    sh.con.command("cls");
    sh.con.write("正在准备...\n");
    sh.con.sleep(kPreparingMs);
    sh.con.command("cls");
    sh.con.write("准备就绪!\n");
    sh.con.command("pause");
    gugao(sh);
    const int answer = sh.con.box("我是人类?\n(确定 = 是,取消 = 否)", "人机验证", box::kOkCancel);
    if (answer != box::kAnswerOk) {
        // Refused: the Shell ends at once, with no data compression code. When nobody could be asked
        // (no terminal, console or desktop), nobody refused: the code line keeps the profile.
        sh.con.box("你不是人类!", "人机验证", box::kOk);
        if (answer == box::kAnswerUnasked) writeCodeAtEnd(sh);
        return PageEnd::EndProgram;
    }
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
