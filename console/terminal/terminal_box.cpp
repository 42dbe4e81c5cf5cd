// Message box in the terminal: room is made below the cursor, the box drawn there, and erased when answered.
#include "console/terminal/terminal_box.h"

#include <sys/ioctl.h>

#include "console/console.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

constexpr int kDefaultColumns = 80;

int waitForAnswer(bool okCancel, KeyReader& keys) {
    for (;;) {
        const Key key = keys.fresh();
        if (!okCancel) return box::kAnswerOk;
        const std::string c = key.kind == Key::Kind::Character ? key.text : std::string();
        if (key.kind == Key::Kind::Enter || c == "y" || c == "Y") return box::kAnswerOk;
        if (key.kind == Key::Kind::Escape || key.kind == Key::Kind::Gone || c == "n" || c == "N") {
            return box::kAnswerCancel;
        }
    }
}

}  // namespace

int terminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
    return size.ws_col;
}

int runTerminalBox(const std::vector<std::string>& lines, bool okCancel, const BoxScreen& screen, KeyReader& keys) {
    namespace seq = sequence;
    const int firstRow = screen.cursorAtLineStart ? 0 : 1;  // the box's first line, counted from the cursor's line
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
    writeAll(screen.fd, draw);

    // Whatever was typed before the box could be seen stays for the next read.
    keys.keepPending();
    const int answer = waitForAnswer(okCancel, keys);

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
