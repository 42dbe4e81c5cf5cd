// Every page of the Shell's command loop, by its command letter.
#pragma once

#include "shell/shell.h"

namespace quorvale::shell {

PageEnd closePage(Shell& sh);  // B
PageEnd helpPage(Shell& sh);   // C

// The branch for a character that names no page.
PageEnd wrongLetter(Shell& sh);

}  // namespace quorvale::shell
