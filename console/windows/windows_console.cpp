// Windows console backend: text to the console as UTF-16 (GBK bytes unchanged to a pipe or a file), console
// commands through the command interpreter as UTF-16, Sleep for waits, message boxes through the wide call
// or, with no desktop to show them, drawn in the console.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "console/platform_console.h"
#include "console/windows/console_box.h"
#include "console/windows/console_output.h"
#include "console/windows/wide_text.h"

namespace quorvale {
namespace {

// The box values of the Console interface are the platform's own, so they pass through unchanged.
static_assert(box::kOk == MB_OK && box::kOkCancel == MB_OKCANCEL);
static_assert(box::kIconError == MB_ICONERROR && box::kIconQuestion == MB_ICONQUESTION &&
              box::kIconInformation == MB_ICONINFORMATION);
static_assert(box::kButtonMask == MB_TYPEMASK && box::kIconMask == MB_ICONMASK);
static_assert(box::kAnswerOk == IDOK && box::kAnswerCancel == IDCANCEL);

// The console settings this backend changes, as they were before. They are put back when the
// program ends, and also on Ctrl+C or when the window is closed (from the control-handler thread).
struct SavedConsole {
    UINT inputCodePage = 0;  // 0: there was no console to change
    UINT outputCodePage = 0;
    std::atomic<DWORD> inputMode{0};
    std::atomic<bool> echoHidden{false};
};
SavedConsole saved;

void restoreConsole() {
    if (saved.echoHidden.load()) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved.inputMode.load());
    }
    if (saved.inputCodePage != 0) {
        SetConsoleCP(saved.inputCodePage);
    }
    if (saved.outputCodePage != 0) {
        SetConsoleOutputCP(saved.outputCodePage);
    }
}

BOOL WINAPI restoreOnControlEvent(DWORD /*event*/) {
    restoreConsole();
    return FALSE;  // the default handler then ends the program as usual
}

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

class WindowsConsole : public PlatformConsole {
public:
    WindowsConsole() : output_(GetStdHandle(STD_OUTPUT_HANDLE)), outputIsConsole_(isConsole(STD_OUTPUT_HANDLE)) {
        saved.inputCodePage = GetConsoleCP();
        saved.outputCodePage = GetConsoleOutputCP();
        if (saved.inputCodePage != 0) {
            SetConsoleCP(kGbkCodePage);
        }
        if (saved.outputCodePage != 0) {
            SetConsoleOutputCP(kGbkCodePage);
        }
        SetConsoleCtrlHandler(restoreOnControlEvent, TRUE);
    }

    ~WindowsConsole() override {
        if (outputIsConsole_) writeToConsole(output_, wide_.finish());
        std::fflush(stdout);
        restoreConsole();
        SetConsoleCtrlHandler(restoreOnControlEvent, FALSE);
    }

    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    // A console gets UTF-16, so the text shows right whatever the ANSI code page and the C runtime's
    // narrow output do with it; a pipe or a file gets the GBK bytes.
    void write(std::string_view gbk) override {
        if (outputIsConsole_) {
            writeToConsole(output_, wide_.convert(gbk));
            return;
        }
        std::fwrite(gbk.data(), 1, gbk.size(), stdout);
        std::fflush(stdout);
    }

    std::istream& in() override { return std::cin; }

    void command(std::string_view line) override {
        std::fflush(stdout);
        static_cast<void>(_wsystem(wideFromGbk(line).c_str()));
    }

    void sleep(int ms) override {
        std::fflush(stdout);
        Sleep(ms > 0 ? static_cast<DWORD>(ms) : 0);
    }

    int box(std::string_view text, std::string_view caption, unsigned type) override {
        std::fflush(stdout);
        const std::wstring wideText = wideFromGbk(text);
        const std::wstring wideCaption = wideFromGbk(caption);
        const int answer = MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), type);
        if (answer > 0) return answer == IDOK ? box::kAnswerOk : box::kAnswerCancel;
        // No window could be shown (no desktop; the call answers 0, or -1 under wine): the box is drawn in
        // the console and answered there, or, with no console to ask either, written as lines, an
        // OK/Cancel box then answering that nobody could be asked.
        if (const std::optional<int> consoleAnswer = runConsoleBox(text, caption, type)) return *consoleAnswer;
        write(std::string(caption) + "\n" + std::string(text) + "\n");
        return (type & box::kButtonMask) == box::kOkCancel ? box::kAnswerUnasked : box::kAnswerOk;
    }

    std::time_t now() override { return std::time(nullptr); }

    // Only a console has echo to turn off; with input from a pipe or a file this does nothing.
    void hideInput(bool hidden) override {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        if (hidden) {
            DWORD mode = 0;
            if (saved.echoHidden.load() || !GetConsoleMode(input, &mode)) {
                return;
            }
            saved.inputMode.store(mode);
            saved.echoHidden.store(true);
            SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        } else if (saved.echoHidden.exchange(false)) {
            SetConsoleMode(input, saved.inputMode.load());
            // The Enter that ended the hidden line was not echoed either: move on to a new line for it.
            write("\n");
        }
    }

private:
    HANDLE output_;
    bool outputIsConsole_;
    WideFromGbkPieces wide_;
};

}  // namespace

std::unique_ptr<PlatformConsole> makePlatformConsole() { return std::make_unique<WindowsConsole>(); }

}  // namespace quorvale
