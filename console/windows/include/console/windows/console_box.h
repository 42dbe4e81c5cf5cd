// A message box drawn in the Windows console and answered from its keyboard, for when no window can be shown.
#pragma once

#include <optional>
#include <string_view>

#include "console/box_answer.h"

namespace quorvale {

// A key pressed on the console: its virtual-key code, the character it types (0 for none), and whether
// Shift was held.
struct ConsoleKey {
    unsigned short virtualKey;
    wchar_t character;
    bool shift = false;
};

// The key as the shared box rule tells keys apart (see boxStep).
BoxKey consoleBoxKey(const ConsoleKey& key);

// Draws the box (GBK texts) in the console below the cursor, the button in focus in reversed colours,
// waits for the answer from the console keyboard and erases the box again; keys typed before it stay for the next read.
// Returns box::kAnswerOk or box::kAnswerCancel, or none when standard input is not a console.
std::optional<int> runConsoleBox(std::string_view text, std::string_view caption, unsigned type);

}  // namespace quorvale
