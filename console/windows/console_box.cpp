// The console-drawn message box: the shared box layout written with the console's wide call, keys read
// as console input events, and the box's rows blanked and the cursor put back once it is answered.
#include "console/windows/console_box.h"

#include <windows.h>

#include <string>
#include <vector>

#include "console/box_answer.h"
#include "console/box_layout.h"
#include "console/console.h"
#include "console/windows/console_output.h"
#include "console/windows/wide_text.h"

namespace quorvale {
namespace {

bool isModifier(unsigned short virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

// The console screen, even when standard output goes to a pipe or a file; closed when done.
class ConsoleScreen {
public:
    ConsoleScreen()
        : handle_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr)) {}
    ~ConsoleScreen() {
        if (valid()) CloseHandle(handle_);
    }
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

// Input events already waiting when the box appears: they belong to the next read, not to the box.
std::vector<INPUT_RECORD> setAsideWaitingInput(HANDLE input) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0) return {};
    std::vector<INPUT_RECORD> events(waiting);
    DWORD got = 0;
    if (!ReadConsoleInputW(input, events.data(), waiting, &got)) return {};
    events.resize(got);
    return events;
}

// Keys typed before the box go back in front of any typed after its answer, in the order they were typed:
// what still waits is taken out and written again behind them.
void putBackInput(HANDLE input, std::vector<INPUT_RECORD> typedBefore) {
    if (typedBefore.empty()) return;
    const std::vector<INPUT_RECORD> typedAfter = setAsideWaitingInput(input);
    typedBefore.insert(typedBefore.end(), typedAfter.begin(), typedAfter.end());
    DWORD written = 0;
    WriteConsoleInputW(input, typedBefore.data(), static_cast<DWORD>(typedBefore.size()), &written);
}

int waitForAnswer(HANDLE input, bool okCancel) {
    for (;;) {
        INPUT_RECORD event{};
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &event, 1, &got) || got == 0) {
            // The console went away: nobody can answer.
            return okCancel ? box::kAnswerCancel : box::kAnswerOk;
        }
        if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) continue;
        const ConsoleKey key{event.Event.KeyEvent.wVirtualKeyCode, event.Event.KeyEvent.uChar.UnicodeChar};
        if (const std::optional<int> answer = consoleBoxAnswer(key, okCancel)) return *answer;
    }
}

}  // namespace

std::optional<int> consoleBoxAnswer(const ConsoleKey& key, bool okCancel) {
    if (isModifier(key.virtualKey)) return std::nullopt;
    if (key.virtualKey == VK_RETURN) return boxAnswer(BoxKey::Enter, '\0', okCancel);
    if (key.virtualKey == VK_ESCAPE) return boxAnswer(BoxKey::Escape, '\0', okCancel);
    if (key.character > 0 && key.character < 0x80) {
        return boxAnswer(BoxKey::Character, static_cast<char>(key.character), okCancel);
    }
    return boxAnswer(BoxKey::Other, '\0', okCancel);
}

std::optional<int> runConsoleBox(std::string_view text, std::string_view caption, unsigned type) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD inputMode = 0;
    if (!GetConsoleMode(input, &inputMode)) return std::nullopt;
    const ConsoleScreen screen;
    CONSOLE_SCREEN_BUFFER_INFO before{};
    if (!screen.valid() || !GetConsoleScreenBufferInfo(screen.handle(), &before)) return std::nullopt;

    // One column spare: a line that filled the row would make the console wrap before its line end.
    const int columns = before.srWindow.Right - before.srWindow.Left + 1;
    const std::vector<std::string> lines = layoutBox(text, caption, type, columns - 1);
    const bool atLineStart = before.dwCursorPosition.X == 0;
    std::wstring drawing = atLineStart ? L"" : L"\n";
    for (const std::string& line : lines) drawing += wideFromGbk(line) + L"\n";

    const std::vector<INPUT_RECORD> typedBefore = setAsideWaitingInput(input);
    writeToConsole(screen.handle(), drawing);
    const bool okCancel = (type & box::kButtonMask) == box::kOkCancel;
    const int answer = waitForAnswer(input, okCancel);

    // The rows count back from where drawing left the cursor, which holds if the screen scrolled.
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (GetConsoleScreenBufferInfo(screen.handle(), &after)) {
        const SHORT firstRow = static_cast<SHORT>(after.dwCursorPosition.Y - static_cast<SHORT>(lines.size()));
        const DWORD cells = static_cast<DWORD>(after.dwSize.X) * static_cast<DWORD>(lines.size());
        DWORD done = 0;
        FillConsoleOutputCharacterW(screen.handle(), L' ', cells, COORD{0, firstRow}, &done);
        FillConsoleOutputAttribute(screen.handle(), before.wAttributes, cells, COORD{0, firstRow}, &done);
        const SHORT cursorRow = atLineStart ? firstRow : static_cast<SHORT>(firstRow - 1);
        SetConsoleCursorPosition(screen.handle(), COORD{before.dwCursorPosition.X, cursorRow});
    }
    putBackInput(input, typedBefore);
    return answer;
}

}  // namespace quorvale
