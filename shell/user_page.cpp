// The user page (O): formatting the profile and the administrator sign-in.
#include <string>

#include "console/input.h"
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

constexpr int kProgressSteps = 10;
constexpr int kProgressStepMs = 500;
constexpr int kRulesMs = 5000;
constexpr int kBackToTownMs = 3000;

// After its confirmation, ten progress steps, then zeros in every profile field but the name,
// the inbox and the adaptive-content stamp.
void format(Shell& sh) {
    if (sh.con.box("是否格式化?", "格式化", box::kOkCancel | box::kIconQuestion) != box::kAnswerOk) return;
    for (int i = 1; i <= kProgressSteps; ++i) {
        sh.con.write("/" + std::string(static_cast<std::size_t>(i), '#') + "\n已完成:" + std::to_string(10 * i) +
                     "%\n" + (i <= kProgressSteps / 2 ? "删除信息..." : "写入信息...") + "\n");
        sh.con.sleep(kProgressStepMs);
        sh.con.command("cls");
    }
    sh.con.box("格式化完毕!", "格式化", box::kOk | box::kIconInformation);
    sh.shop.coin = 0;
    sh.shop.diamond = 0;
    sh.stu.score = 0;
    sh.stu.huiyuan_level = 0;
    sh.stu.kaifa = false;
    sh.stu.gugao = false;
    sh.sz.Orbel = 0;
    sh.sz.Pendrel = 0.0f;
}

void backToTown(Shell& sh) {
    sh.con.write("3秒后回到主城\n");
    sh.con.sleep(kBackToTownMs);
}

// An administrator name with the administrator or the root-administrator password renames the
// profile; nothing else is granted.
void signIn(Shell& sh) {
    sh.con.write(
        "5秒后认为您同意并允许执行用户守则\n"
        "1.作为管理员,你不应该破坏Quorvale\n"
        "2.此功能只有特定用户可使用\n"
        "3.该功能需要密码\n"
        "4.你也可以认证为根管理员\n");
    sh.con.sleep(kRulesMs);
    sh.con.command("cls");
    sh.con.write("用户名:");
    const std::string newname = readWord(sh.con.in());  // the administrator name typed
    sh.con.write("密码:");
    bool admin = false;
    bool rootAdmin = false;
    {
        HiddenInput guard(sh.con);
        const std::string password = readWord(sh.con.in());
        if (newname == sh.settings.adminName1 || newname == sh.settings.adminName2) {
            admin = password == sh.settings.adminPassword;
            rootAdmin = password == sh.settings.rootAdminPassword;
        }
    }
    if (!admin && !rootAdmin) {
        sh.con.write("用户名或密码错误!\n");
        backToTown(sh);
    }
    // Both announcements follow when the two passwords are the same word; the root suffix wins.
    if (admin) {
        sh.con.write("你被认证为管理员!\n");
        sh.stu.name = newname + "-Admin";
        backToTown(sh);
    }
    if (rootAdmin) {
        sh.con.write("你被认证为根管理员!\n");
        sh.stu.name = newname + "-RootAdmin";
        backToTown(sh);
    }
    sh.con.command("cls");
}

}  // namespace

PageEnd userPage(Shell& sh) {
    pageTitle(sh, "用户");
    sh.con.command("cls");
    sh.con.write(sh.stu.name + "的个人主页\nA.格式化当前用户\nB.认证为管理员\n下一步操作:\n");
    const char user_e = readChar(sh.con.in());  // A format, B sign in as administrator
    sh.con.command("cls");
    if (user_e == 'A') {
        format(sh);
    } else if (user_e == 'B') {
        signIn(sh);
    } else {
        sh.con.box("没有这个选项!", "警告", box::kOk);
    }
    title(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
