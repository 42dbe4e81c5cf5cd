// The keys that answer a message box drawn as text, and how they move its focus.
#include "console/box_answer.h"

#include "console/console.h"

namespace quorvale {
namespace {

int answerOf(BoxButton button) { return button == BoxButton::Ok ? box::kAnswerOk : box::kAnswerCancel; }

}  // namespace

BoxStep boxStep(BoxKey key, char character, bool okCancel, BoxButton focus) {
    const BoxButton cancel = okCancel ? BoxButton::Cancel : BoxButton::Ok;  // the button Esc presses
    switch (key) {
    case BoxKey::Enter:
        return {answerOf(focus), focus};
    case BoxKey::Escape:
        return {answerOf(cancel), focus};
    case BoxKey::Tab:
    case BoxKey::ShiftTab:
    case BoxKey::Left:
    case BoxKey::Right:
        // With at most two buttons, the next and the previous one round the row are the same: the other.
        if (!okCancel) return {std::nullopt, focus};
        return {std::nullopt, focus == BoxButton::Ok ? BoxButton::Cancel : BoxButton::Ok};
    case BoxKey::Character:
        if (character == ' ') return {answerOf(focus), focus};
        if (character == 'y' || character == 'Y') return {box::kAnswerOk, focus};
        if (okCancel && (character == 'n' || character == 'N')) return {box::kAnswerCancel, focus};
        return {std::nullopt, focus};
    case BoxKey::Other:
        break;
    }
    return {std::nullopt, focus};
}

}  // namespace quorvale
