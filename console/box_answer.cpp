// The keys that answer a message box drawn as text.
#include "console/box_answer.h"

#include "console/console.h"

namespace quorvale {

std::optional<int> boxAnswer(BoxKey key, char character, bool okCancel) {
    if (!okCancel) return box::kAnswerOk;
    const bool typed = key == BoxKey::Character;
    if (key == BoxKey::Enter || (typed && (character == 'y' || character == 'Y'))) return box::kAnswerOk;
    if (key == BoxKey::Escape || (typed && (character == 'n' || character == 'N'))) return box::kAnswerCancel;
    return std::nullopt;
}

}  // namespace quorvale
