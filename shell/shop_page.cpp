// The shop page (L): two fixed offers, each paid out through the piñata reward screen.
#include "console/input.h"
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

// Two boxes side by side, 56 columns: the left one 26 wide, two blanks, the right one 28 wide.
constexpr std::string_view kShopScreen =
    "----------商店----------\n"
    "+------------------------+  +--------------------------+\n"
    "|#1                  推荐|  |#2                  不推荐|\n"
    "|金币x200                |  |分数x200                  |\n"
    "|价格:钻石x2(原价:钻石x4)|  |价格:金币x20(原价:金币x30)|\n"
    "+------------------------+  +--------------------------+\n"
    "输入代号:\n";

}  // namespace

PageEnd shopPage(Shell& sh) {
    pageTitle(sh, "商店");
    sh.con.command("cls");
    sh.con.write(kShopScreen);
    const std::int32_t shop_choose = readInt(sh.con.in());  // the item number typed

    // The reward is paid before the price is taken.
    if (shop_choose == 1 && sh.shop.diamond >= 2) {
        pinata(sh, 1, 200, 0, 0);
        sh.shop.diamond = saturatingAdd(sh.shop.diamond, -2);
    } else if (shop_choose == 2 && sh.shop.coin >= 20) {
        pinata(sh, 1, 0, 0, 200);
        sh.shop.coin = saturatingAdd(sh.shop.coin, -20);
    } else {
        sh.con.box("购买失败", "Shop", box::kOk);
    }
    sh.con.command("pause");
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
