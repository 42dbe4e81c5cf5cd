// A message box drawn in the Windows console and answered from its keyboard, for when no window can be shown.
#pragma once

#include <optional>
#include <string_view>

namespace quorvale {

// A key pressed on the console: its virtual-key code and the character it types (0 for none).
struct ConsoleKey {
    unsigned short virtualKey;
    wchar_t character;
};

// The answer a key gives to a box on the console, or none when the box keeps waiting. OK-only: any key
// but a lone modifier (Shift, Ctrl, Alt, the lock keys). OK/Cancel: Enter or y is OK, Esc or n Cancel.
std::optional<int> consoleBoxAnswer(const ConsoleKey& key, bool okCancel);

// Draws the box (GBK texts) in the console below the cursor, waits for the answer from the console
// keyboard and erases the box again; keys typed before it stay for the next read. Returns
// box::kAnswerOk or box::kAnswerCancel, or none when standard input is not a console.
std::optional<int> runConsoleBox(std::string_view text, std::string_view caption, unsigned type);

}  // namespace quorvale
