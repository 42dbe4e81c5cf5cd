// The Shell's shared screens: page titles, the menu header, animations, the piñata reward screen,
// the advertisement box and the crash screen.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace quorvale::shell {

// "title Quorvale - " followed by the page name.
void pageTitle(Shell& sh, std::string_view pageName);

// The date text, or the holiday text that replaces it on fixed days.
std::string headerDate(std::time_t when);

// The menu header: window title "Quorvale2025" and its four lines.
void title(Shell& sh);

// Clears the screen, then shows the menu header: how most pages go back to the prompt.
void clearToMenu(Shell& sh);

// The note under the data compression code line when the Shell closes (the close page, a lost output).
constexpr std::string_view kSaveCodeNote = "数据压缩码可帮助你下次恢复数据,请保存好";

// The data compression code line and the note under it, then "pause", the save box and a clear:
// how the close page and the simulated crash hand the profile over.
void showCodeToSave(Shell& sh, std::string_view note);

// Loading animation: eight frames of a star with one arm missing, 250 ms each.
void jiazai(Shell& sh);

// Waiting (x = 1) or settling (x = 2) animation in the UI generation sz.Orbel.
void UI(Shell& sh, int x);

// Piñata reward screen for p_n piñatas; adds the coins, diamonds and score shown to the profile.
void pinata(Shell& sh, int p_n, std::int32_t coinx, std::int32_t diamondx, std::int32_t scorex);

// Advertisement box, while advertisements are on.
void gugao(Shell& sh);

// Crash screen.
void bluegai(Shell& sh);

}  // namespace quorvale::shell
