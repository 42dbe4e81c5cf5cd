// The Shell's entry: start-up, the command loop and its dispatch table.
#include <array>
#include <string>

#include "console/console.h"
#include "console/input.h"
#include "shell/opening.h"
#include "shell/pages.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

using Page = PageEnd (*)(Shell&);

// Pages by command letter, A to Q.
constexpr std::array<Page, 17> kPages = {
    aboutPage,            // A
    closePage,            // B
    helpPage,             // C
    quizPage,             // D
    assetsPage,           // E
    chatPage,             // F
    standbyPage,          // G
    settingsPage,         // H
    flashlightPage,       // I
    adaptiveContentPage,  // J
    inboxPage,            // K
    shopPage,             // L
    crashPage,            // M
    instructionsPage,     // N
    userPage,             // O
    sideTownPage,         // P
    remoteUpdatePage,     // Q
};

PageEnd dispatch(Shell& sh, char cdo) {
    if (cdo >= 'A' && cdo <= 'Q') return kPages[static_cast<std::size_t>(cdo - 'A')](sh);
    return wrongLetter(sh);
}

// The output lost (its reader gone, a write refused) once the profile is whole: the code line and its note,
// which the console shows on the terminal, so the profile is not lost with it.
void saveCodeOfLostOutput(Shell& sh) {
    if (!sh.profileWhole) return;
    writeCodeAtEnd(sh);
    sh.con.write(std::string(kSaveCodeNote) + "\n");
}

// Runs until a page ends the program. When the input ends, or a failure escapes, the code line is
// written first so the profile is not lost; a lost output passes on to runShell, which saves it.
int commandLoop(Shell& sh) {
    try {
        for (;;) {
            sh.con.write("我下一步要(填入指令):");
            const char cdo = readChar(sh.con.in());  // the command letter
            if (dispatch(sh, cdo) == PageEnd::EndProgram) return 0;
        }
    } catch (const InputEnded&) {
        writeCodeAtEnd(sh);
        return 0;
    } catch (const OutputGone&) {
        throw;  // not written here too: runShell writes the line and its note once
    } catch (...) {
        writeCodeAtEnd(sh);
        throw;
    }
}

// From the window title to the first menu header: the opening, the welcome and a new user's intro. False
// when the input ended meanwhile: the command loop has not begun, a returning user still holds the code
// typed, and a new user has no name yet, so no code line is written.
bool welcome(Shell& sh) {
    try {
        sh.con.command("title Quorvale2025");
        startupDefaults(sh);
        start(sh);
        startupResets(sh);
        sh.con.box("Welcome!", "Quorvale", box::kOk);
        if (!sh.yhl) newUserIntro(sh);
        title(sh);
        return true;
    } catch (const InputEnded&) {
        return false;
    }
}

}  // namespace

void writeCodeAtEnd(Shell& sh) { sh.con.write("\n" + codeLine(sh)); }

PageEnd wrongLetter(Shell& sh) {
    pageTitle(sh, "错误选项");
    sh.con.command("cls");
    sh.con.box("没有这个选项!", "警告", box::kOk);
    title(sh);
    return PageEnd::BackToPrompt;
}

int runShell(Console& console, const Settings& settings) {
    Shell sh(console, settings);
    // A lost output anywhere, the code line's own write included, once the profile is whole.
    try {
        return welcome(sh) ? commandLoop(sh) : 0;
    } catch (const OutputGone&) {
        saveCodeOfLostOutput(sh);
        throw;
    }
}

}  // namespace quorvale::shell
