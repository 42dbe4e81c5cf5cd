// The assets page (E): the settling animation, then the user's score, coins and diamonds.
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

PageEnd assetsPage(Shell& sh) {
    pageTitle(sh, "资产");
    UI(sh, 2);
    sh.con.command("cls");
    const std::string& name = sh.stu.name;
    sh.con.write("----------我的资产----------\n" + name + "的分数是:" + std::to_string(sh.stu.score) + "\n" + name +
                 "的金币是:" + std::to_string(sh.shop.coin) + "\n" + name +
                 "的钻石是:" + std::to_string(sh.shop.diamond) + "\n");
    sh.con.command("pause");
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
