// The console-drawn message box: the shared box layout written with the console's wide call, keys read
// as console input events and followed by the shared box rule, the button in focus in reversed colours,
// and the box's rows blanked and the cursor put back once it is answered.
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

// Rows a box line takes once written with its line end: a row filled to the last column already moves the
// cursor on, so the line end makes one row more (as one column more of text would).
int writtenRows(const std::string& line, int columns) { return screenRows(line + " ", columns); }

// The colours with text and background swapped: how the button in focus is shown.
WORD reversedColours(WORD attributes) {
    return static_cast<WORD>((attributes & ~0xffu) | ((attributes & 0x0fu) << 4) | ((attributes & 0xf0u) >> 4));
}

// The box's buttons on the screen, the one in focus in the colours reversed.
class ButtonRow {
public:
    ButtonRow(HANDLE screen, const BoxLayout& layout, SHORT row, int columns, WORD attributes)
        : screen_(screen), layout_(layout), row_(row), columns_(columns), attributes_(attributes) {}

    void show(BoxButton focus) const {
        for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
            const BoxButton button = i == 0 ? BoxButton::Ok : BoxButton::Cancel;
            paint(layout_.buttons[i], button == focus ? reversedColours(attributes_) : attributes_);
        }
    }

private:
    void paint(BoxButtonSpan span, WORD attributes) const {
        if (row_ < 0) return;  // the box's place on the screen is not known
        const std::string& line = layout_.lines[layout_.buttonRow];
        const int column = gbkColumns(std::string_view(line).substr(0, span.offset));
        const COORD at{static_cast<SHORT>(column % columns_), static_cast<SHORT>(row_ + column / columns_)};
        const auto cells = static_cast<DWORD>(gbkColumns(std::string_view(line).substr(span.offset, span.length)));
        DWORD done = 0;
        FillConsoleOutputAttribute(screen_, attributes, cells, at, &done);
    }

    HANDLE screen_;
    const BoxLayout& layout_;
    SHORT row_;
    int columns_;
    WORD attributes_;
};

BoxKey boxKeyOf(const KEY_EVENT_RECORD& event) {
    return consoleBoxKey(
        {event.wVirtualKeyCode, event.uChar.UnicodeChar, (event.dwControlKeyState & SHIFT_PRESSED) != 0});
}

int waitForAnswer(HANDLE input, bool okCancel, const ButtonRow& buttons) {
    BoxButton focus = BoxButton::Ok;
    for (;;) {
        INPUT_RECORD event{};
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &event, 1, &got) || got == 0) {
            // The console went away: nobody can answer, and the box counts as closed with Esc.
            return *boxStep(BoxKey::Escape, '\0', okCancel, focus).answer;
        }
        if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) continue;
        const wchar_t character = event.Event.KeyEvent.uChar.UnicodeChar;
        const BoxStep step =
            boxStep(boxKeyOf(event.Event.KeyEvent),
                    character > 0 && character < 0x80 ? static_cast<char>(character) : '\0', okCancel, focus);
        if (step.answer) return *step.answer;
        if (step.focus != focus) buttons.show(step.focus);
        focus = step.focus;
    }
}

}  // namespace

BoxKey consoleBoxKey(const ConsoleKey& key) {
    switch (key.virtualKey) {
    case VK_RETURN:
        return BoxKey::Enter;
    case VK_ESCAPE:
        return BoxKey::Escape;
    case VK_TAB:
        return key.shift ? BoxKey::ShiftTab : BoxKey::Tab;
    case VK_LEFT:
        return BoxKey::Left;
    case VK_RIGHT:
        return BoxKey::Right;
    default:
        return key.character > 0 && key.character < 0x80 ? BoxKey::Character : BoxKey::Other;
    }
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
    const int rows = before.srWindow.Bottom - before.srWindow.Top + 1;
    const BoxLayout layout = layoutBox(text, caption, type, columns - 1, rows);
    const bool atLineStart = before.dwCursorPosition.X == 0;
    std::wstring drawing = atLineStart ? L"" : L"\n";
    for (const std::string& line : layout.lines) drawing += wideFromGbk(line) + L"\n";

    const std::vector<INPUT_RECORD> typedBefore = setAsideWaitingInput(input);
    writeToConsole(screen.handle(), drawing);

    // The rows count back from where drawing left the cursor, which holds if the screen scrolled.
    int boxRows = 0;
    int rowsBeforeButtons = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (i == layout.buttonRow) rowsBeforeButtons = boxRows;
        boxRows += writtenRows(layout.lines[i], columns);
    }
    CONSOLE_SCREEN_BUFFER_INFO after{};
    const bool placed = GetConsoleScreenBufferInfo(screen.handle(), &after) != 0;
    const SHORT firstRow = static_cast<SHORT>(after.dwCursorPosition.Y - boxRows);
    const ButtonRow buttons(screen.handle(), layout, placed ? static_cast<SHORT>(firstRow + rowsBeforeButtons) : -1,
                            columns, before.wAttributes);
    buttons.show(BoxButton::Ok);
    const bool okCancel = (type & box::kButtonMask) == box::kOkCancel;
    const int answer = waitForAnswer(input, okCancel, buttons);

    if (placed) {
        const DWORD cells = static_cast<DWORD>(after.dwSize.X) * static_cast<DWORD>(boxRows);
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
