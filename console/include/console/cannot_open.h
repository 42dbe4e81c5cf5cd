// The box that says why a "start" target cannot be opened: its caption and its texts, shared by every backend.
#pragma once

#include <string>
#include <string_view>

namespace quorvale {

// Why a target could not be opened.
enum class StartFailure {
    FileMissing,  // the sibling program or the document is not there
    NoWindow,     // a program of the suite, with no tmux, no display and no terminal to run it in
    NoDisplay,    // a document or an address, with no display to open it on
    NoOpener,     // nothing that should open it (tmux, x-terminal-emulator, xdg-open, a file type's program) runs
    CannotRun,    // the sibling program is there but does not run
    NotHere,      // a document or an address, where no window can be seen (a Windows station that is not visible)
};

// The caption and the text (GBK) of the box that says truthfully why the target cannot be opened; the
// target is shown whole on a line of its own, so an address can be copied. helperUtf8 names the helper
// for NoOpener, where there is one.
constexpr std::string_view kCannotOpenCaption = "无法打开";
std::string cannotOpenText(std::string_view targetGbk, StartFailure failure, std::string_view helperUtf8 = {});

}  // namespace quorvale
