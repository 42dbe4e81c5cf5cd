// How a message box drawn as text (on a terminal, or a Windows console without a desktop) is answered
// from the keyboard: the one rule both backends follow, as a window's box takes its keys.
#pragma once

#include <optional>

namespace quorvale {

// A key as such a box tells keys apart.
enum class BoxKey {
    Enter,
    Escape,
    Tab,
    ShiftTab,
    Left,
    Right,
    Character,  // one ASCII character (Space among them), given alongside
    Other,      // any other key: other arrows, function keys, a non-ASCII character, a lone modifier
};

// The buttons of a box, in the order they are shown.
enum class BoxButton { Ok, Cancel };

// What a key does to a box whose button `focus` has the focus: the answer when it closes the box, and
// the button in focus afterwards.
struct BoxStep {
    std::optional<int> answer;
    BoxButton focus;
};

// The focus starts on OK. Tab, Right, Shift+Tab and Left move it to the next or previous button, round
// the row; Enter and Space press the button in focus. Esc is Cancel, or OK where OK is the only button.
// y is OK and n is Cancel (where there is one), in either case. Every other key is ignored.
BoxStep boxStep(BoxKey key, char character, bool okCancel, BoxButton focus);

}  // namespace quorvale
