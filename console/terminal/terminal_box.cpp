// Message box in the terminal: room is made below the cursor, the box drawn there, and erased when answered.
#include "console/terminal/terminal_box.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/key_input.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

constexpr int kDefaultColumns = 80;

int waitForAnswer(bool okCancel) {
    RawKeyReader keys;
    for (;;) {
        const Key key = keys.next();
        if (!okCancel) return box::kAnswerOk;
        const char c = key.kind == Key::Kind::Character ? key.character : '\0';
        if (key.kind == Key::Kind::Enter || c == 'y' || c == 'Y') return box::kAnswerOk;
        if (key.kind == Key::Kind::Escape || key.kind == Key::Kind::Gone || c == 'n' || c == 'N') {
            return box::kAnswerCancel;
        }
    }
}

}  // namespace

int terminalColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
    return size.ws_col;
}

int runTerminalBox(const std::vector<std::string>& lines, bool okCancel, bool cursorAtLineStart) {
    namespace seq = sequence;
    const int firstRow = cursorAtLineStart ? 0 : 1;  // the box's first line, counted from the cursor's line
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
    noteScreenChanged();
    writeAll(STDOUT_FILENO, draw);

    const int answer = waitForAnswer(okCancel);

    std::string erase(seq::kRestoreCursor);
    erase += seq::cursorDown(firstRow);
    erase += '\r';
    erase += seq::kEraseBelow;
    erase += seq::kRestoreCursor;
    erase += seq::kShowCursor;
    writeAll(STDOUT_FILENO, erase);
    return answer;
}

}  // namespace quorvale::terminal
