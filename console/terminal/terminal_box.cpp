// Message box in the terminal: room is made below the cursor, the box drawn there, and erased when answered.
#include "console/terminal/terminal_box.h"

#include <sys/ioctl.h>

#include "console/box_answer.h"
#include "console/console.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

constexpr int kDefaultColumns = 80;

BoxKey boxKey(const Key& key) {
    switch (key.kind) {
    case Key::Kind::Enter:
        return BoxKey::Enter;
    case Key::Kind::Escape:
        return BoxKey::Escape;
    case Key::Kind::Character:
        return key.text.size() == 1 ? BoxKey::Character : BoxKey::Other;
    default:
        return BoxKey::Other;
    }
}

int waitForAnswer(bool okCancel, KeyReader& keys) {
    for (;;) {
        const Key key = keys.fresh();
        // The terminal is gone: nobody will answer, and an OK/Cancel box counts as Cancel.
        if (key.kind == Key::Kind::Gone) return okCancel ? box::kAnswerCancel : box::kAnswerOk;
        const char character = key.text.size() == 1 ? key.text.front() : '\0';
        if (const std::optional<int> answer = boxAnswer(boxKey(key), character, okCancel)) return *answer;
    }
}

// The box drawn from firstRow lines below the cursor's line, with room made first and the cursor saved
// on the cursor's line.
std::string boxDrawing(const std::vector<std::string>& lines, int firstRow) {
    namespace seq = sequence;
    const int rowsBelow = firstRow + static_cast<int>(lines.size()) - 1;

    // Index down and come back: the screen scrolls now if it must, so the saved cursor stays valid.
    std::string draw(seq::kHideCursor);
    for (int i = 0; i < rowsBelow; ++i) draw += seq::kIndex;
    draw += seq::cursorUp(rowsBelow);
    draw += seq::kSaveCursor;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        draw += seq::kRestoreCursor;
        draw += seq::cursorDown(firstRow + static_cast<int>(i));
        draw += '\r';
        draw += seq::kEraseLine;
        draw += gbkToUtf8(lines[i]);
    }
    return draw;
}

}  // namespace

int terminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
    return size.ws_col;
}

int runTerminalBox(const std::vector<std::string>& lines, bool okCancel, const BoxScreen& screen, KeyReader& keys) {
    namespace seq = sequence;
    int firstRow = screen.cursorAtLineStart ? 0 : 1;  // the box's first line, counted from the cursor's line
    noteScreenChanged();
    writeAll(screen.fd, boxDrawing(lines, firstRow));
    // Resumed after a stop: the box again, from the start of the line the cursor stands on now.
    keys.setRedraw([&] {
        firstRow = 0;
        writeAll(screen.fd, "\r" + boxDrawing(lines, firstRow));
    });

    // Whatever was typed before the box could be seen stays for the next read.
    keys.keepPending();
    const int answer = waitForAnswer(okCancel, keys);
    keys.setRedraw({});

    std::string erase(seq::kRestoreCursor);
    erase += seq::cursorDown(firstRow);
    erase += '\r';
    erase += seq::kEraseBelow;
    erase += seq::kRestoreCursor;
    erase += seq::kShowCursor;
    writeAll(screen.fd, erase);
    return answer;
}

}  // namespace quorvale::terminal
