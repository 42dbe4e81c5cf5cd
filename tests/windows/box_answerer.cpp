// Test helper for Windows: answers the message boxes of a run and records each as "[box CAPTION|TEXT] -> OK".
//
// Usage: box_answerer RECORD_FILE STOP_FILE [ANSWER...]
// Each ANSWER (OK or Cancel) is for the next box that asks (has a Cancel button); a box with only OK
// is answered OK. Once no answer is left, a box that asks is answered Cancel. Every box is written to
// RECORD_FILE (UTF-8, one line each, a line feed in its text as "\n") before its button is pressed.
// Ends when STOP_FILE exists and no box is showing.
#include <windows.h>

#include <cstdio>
#include <deque>
#include <string>

namespace {

constexpr DWORD kPollMs = 20;
constexpr wchar_t kDialogClass[] = L"#32770";

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The box's message: the text of its static control that has text (the icon's has none).
std::wstring boxMessage(HWND dialog) {
    std::wstring message;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            if (lstrcmpiW(className, L"Static") != 0) return TRUE;
            std::wstring text = windowText(child);
            if (text.empty()) return TRUE;
            *reinterpret_cast<std::wstring*>(found) = std::move(text);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&message));
    return message;
}

// A shown message box of any process on this desktop, or none.
HWND findBox() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (lstrcmpW(className, kDialogClass) != 0 || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool asks(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    return cancel != nullptr && IsWindowVisible(cancel);
}

std::string escapedLines(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: box_answerer RECORD_FILE STOP_FILE [OK|Cancel ...]\n", stderr);
        return 2;
    }
    FILE* record = _wfopen(argv[1], L"wb");
    if (record == nullptr) {
        std::fputs("box_answerer: cannot write the record file\n", stderr);
        return 2;
    }
    std::deque<bool> answers;  // true: OK
    for (int i = 3; i < argc; ++i) answers.push_back(lstrcmpiW(argv[i], L"OK") == 0);

    for (;;) {
        const HWND dialog = findBox();
        if (dialog == nullptr) {
            if (exists(argv[2])) break;
            Sleep(kPollMs);
            continue;
        }
        const std::wstring message = boxMessage(dialog);
        if (message.empty()) {  // still being made
            Sleep(kPollMs);
            continue;
        }
        bool ok = true;
        if (asks(dialog)) {
            ok = !answers.empty() && answers.front();
            if (!answers.empty()) answers.pop_front();
        }
        const std::string line = "[box " + utf8(windowText(dialog)) + "|" + escapedLines(utf8(message)) + "] -> " +
                                 (ok ? "OK" : "Cancel") + "\n";
        std::fwrite(line.data(), 1, line.size(), record);
        std::fflush(record);
        const int button = ok ? IDOK : IDCANCEL;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        // The same box must not be answered twice: wait until it is gone.
        while (IsWindow(dialog)) Sleep(kPollMs);
    }
    std::fclose(record);
    return 0;
}
