// How a message box drawn as text (on a terminal, or a Windows console without a desktop) is answered
// from the keyboard: the one rule both backends follow.
#pragma once

#include <optional>

namespace quorvale {

// A key as such a box tells keys apart.
enum class BoxKey {
    Enter,
    Escape,
    Character,  // one ASCII character, given alongside
    Other,      // any other key: arrows, function keys, a non-ASCII character
};

// The answer a key gives, or none while the box keeps waiting. OK-only: any key is OK. OK/Cancel: Enter
// or y is OK, Esc or n is Cancel, other keys are ignored.
std::optional<int> boxAnswer(BoxKey key, char character, bool okCancel);

}  // namespace quorvale
