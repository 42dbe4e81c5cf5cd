// Test helper for Windows: waits until a top-level window with a given title shows, such as the console
// window of a program that another one started.
//
// Usage: window_watch TITLE SECONDS   (exit status 0 when it showed in time, 1 when not)
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: window_watch TITLE SECONDS\n", stderr);
        return 2;
    }
    constexpr DWORD kPollMs = 20;
    const DWORD limitMs = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000;
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < limitMs) {
        const HWND window = FindWindowW(nullptr, argv[1]);
        if (window != nullptr && IsWindowVisible(window)) return 0;
        Sleep(kPollMs);
    }
    return 1;
}
