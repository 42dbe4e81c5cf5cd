// The simulated crash (M): crash screen, error box, the data compression code, then a fresh Shell.
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

PageEnd crashPage(Shell& sh) {
    pageTitle(sh, "崩掉~");
    bluegai(sh);
    sh.con.command("cls");
    sh.con.box("Quorvale运行出错!", "Quorvale", box::kOk | box::kIconError);
    showCodeToSave(sh, "数据压缩码可帮助你下次恢复数据,请保存好,即将关闭");
    jiazai(sh);
    sh.con.command("start Quorvale.exe");
    return PageEnd::EndProgram;
}

}  // namespace quorvale::shell
