// Windows console backend: GBK bytes to standard output unchanged, console commands through the
// command interpreter, Sleep for waits, message boxes through the wide-character call.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "console/platform_console.h"
#include "console/windows/wide_text.h"

namespace quorvale {
namespace {

// The box values of the Console interface are the platform's own, so they pass through unchanged.
static_assert(box::kOk == MB_OK && box::kOkCancel == MB_OKCANCEL);
static_assert(box::kIconError == MB_ICONERROR && box::kIconQuestion == MB_ICONQUESTION &&
              box::kIconInformation == MB_ICONINFORMATION);
static_assert(box::kButtonMask == MB_TYPEMASK && box::kIconMask == MB_ICONMASK);
static_assert(box::kAnswerOk == IDOK && box::kAnswerCancel == IDCANCEL);

// Every text is GBK: the console shows it in code page 936 whatever the system's default is.
constexpr UINT kGbkCodePage = 936;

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

class WindowsConsole : public Console {
public:
    WindowsConsole() {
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
        std::fflush(stdout);
        restoreConsole();
        SetConsoleCtrlHandler(restoreOnControlEvent, FALSE);
    }

    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    void write(std::string_view gbk) override {
        std::fwrite(gbk.data(), 1, gbk.size(), stdout);
        std::fflush(stdout);
    }

    std::istream& in() override { return std::cin; }

    void command(std::string_view line) override {
        std::fflush(stdout);
        static_cast<void>(std::system(std::string(line).c_str()));
    }

    void sleep(int ms) override {
        std::fflush(stdout);
        Sleep(ms > 0 ? static_cast<DWORD>(ms) : 0);
    }

    int box(std::string_view text, std::string_view caption, unsigned type) override {
        std::fflush(stdout);
        const std::wstring wideText = wideFromGbk(text);
        const std::wstring wideCaption = wideFromGbk(caption);
        // A box that cannot be shown answers 0, which counts as Cancel.
        const int answer = MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), type);
        return answer == IDOK ? box::kAnswerOk : box::kAnswerCancel;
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
        }
    }
};

}  // namespace

std::unique_ptr<Console> makePlatformConsole() { return std::make_unique<WindowsConsole>(); }

}  // namespace quorvale
