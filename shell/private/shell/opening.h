// The Shell's start-up: the opening (new or returning user) and the new-user intro.
#pragma once

#include "shell/shell.h"

namespace quorvale::shell {

// Studio credit and logo, version line, then a returning user's code or a new user's choices.
void start(Shell& sh);

// A new user's menu header, update notice, name, waiting animation and welcome piñata.
void newUserIntro(Shell& sh);

}  // namespace quorvale::shell
