// Every page of the Shell's command loop, by its command letter.
#pragma once

#include "shell/shell.h"

namespace quorvale::shell {

PageEnd aboutPage(Shell& sh);            // A
PageEnd closePage(Shell& sh);            // B
PageEnd helpPage(Shell& sh);             // C
PageEnd quizPage(Shell& sh);             // D
PageEnd assetsPage(Shell& sh);           // E
PageEnd chatPage(Shell& sh);             // F
PageEnd standbyPage(Shell& sh);          // G
PageEnd settingsPage(Shell& sh);         // H
PageEnd flashlightPage(Shell& sh);       // I
PageEnd adaptiveContentPage(Shell& sh);  // J
PageEnd inboxPage(Shell& sh);            // K
PageEnd shopPage(Shell& sh);             // L
PageEnd crashPage(Shell& sh);            // M
PageEnd instructionsPage(Shell& sh);     // N
PageEnd userPage(Shell& sh);             // O
PageEnd sideTownPage(Shell& sh);         // P
PageEnd remoteUpdatePage(Shell& sh);     // Q

// The branch for a character that names no page.
PageEnd wrongLetter(Shell& sh);

// The code line on a line of its own, written when the program ends without its close page.
void writeCodeAtEnd(Shell& sh);

}  // namespace quorvale::shell
