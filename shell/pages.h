// Every page of the Shell's command loop, by its command letter.
#pragma once

#include "shell/shell.h"

namespace quorvale::shell {

PageEnd closePage(Shell& sh);  // B
PageEnd helpPage(Shell& sh);   // C

PageEnd chatPage(Shell& sh);             // F
PageEnd standbyPage(Shell& sh);          // G
PageEnd settingsPage(Shell& sh);         // H
PageEnd flashlightPage(Shell& sh);       // I
PageEnd adaptiveContentPage(Shell& sh);  // J
PageEnd inboxPage(Shell& sh);            // K
PageEnd userPage(Shell& sh);             // O

// The branch for a character that names no page.
PageEnd wrongLetter(Shell& sh);

}  // namespace quorvale::shell
