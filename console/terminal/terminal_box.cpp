// Message box in the terminal: room is made below the cursor, the box drawn there, the focus moved by keys,
// and the box erased when answered.
#include "console/terminal/terminal_box.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/key_sequences.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/terminal_settings.h"

namespace quorvale::terminal {
namespace {

namespace seq = sequence;

// Rows kept free below a box left standing at a stop, for what the shell writes before fg comes back.
constexpr int kRowsForTheShell = 4;
constexpr unsigned char kTab = '\t';

// Index down `reach` rows and come back, so that the screen scrolls now if it must and a position saved
// after it stays valid; the cursor's line saved, then the cursor at the start of the row `down` below it.
std::string makeRoomAndSaveLine(int reach, int down) {
    std::string out;
    for (int i = 0; i < reach; ++i) out += seq::kIndex;
    out += seq::cursorUp(reach);
    out += seq::kSaveCursor;
    out += seq::cursorDown(down);
    out += '\r';
    return out;
}

BoxKey boxKey(const Key& key) {
    switch (key.kind) {
    case Key::Kind::Enter:
        return BoxKey::Enter;
    case Key::Kind::Escape:
        return BoxKey::Escape;
    case Key::Kind::Character:
    case Key::Kind::Control:
        if (key.text.size() != 1) return BoxKey::Other;
        return static_cast<unsigned char>(key.text.front()) == kTab ? BoxKey::Tab : BoxKey::Character;
    case Key::Kind::Other:
        switch (namedKey(key.text)) {
        case NamedKey::ShiftTab:
            return BoxKey::ShiftTab;
        case NamedKey::Right:
            return BoxKey::Right;
        case NamedKey::Left:
            return BoxKey::Left;
        default:
            return BoxKey::Other;
        }
    case Key::Kind::Gone:
        break;
    }
    return BoxKey::Other;
}

// The box on the screen: drawn, its focus moved and erased again. Every drawing leaves the cursor on the
// button row, so the focus can be drawn from there.
class TerminalBox {
public:
    TerminalBox(const BoxLayoutForSize& layoutFor, const BoxScreen& screen)
        : layoutFor_(layoutFor),
          layout_(layoutFor(terminalColumns(screen.fd), terminalRows(screen.fd))),
          screen_(screen),
          firstRow_(screen.cursorAtLineStart ? 0 : 1) {}

    BoxButton focus() const { return focus_; }

    // The whole box with its focus shown; may be called again to draw it anew (the screen was changed).
    void draw() {
        if (!screen_.escapes) {
            std::string plain = screen_.cursorAtLineStart ? "" : "\n";
            for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
                plain += i == layout_.buttonRow ? markedButtonRow() : layout_.lines[i];
                plain += '\n';
            }
            show(gbkToUtf8(plain));
            return;
        }
        const int columns = terminalColumns(screen_.fd);
        const int boxRows =
            std::accumulate(layout_.lines.begin(), layout_.lines.end(), 0,
                            [columns](int sum, const std::string& line) { return sum + screenRows(line, columns); });
        // Room made below first. A box taller than the screen scrolls further while it is drawn, its top
        // going first.
        const int reach = std::min(firstRow_ + boxRows - 1, terminalRows(screen_.fd) - 1);
        std::string out(seq::kHideCursor);
        out += makeRoomAndSaveLine(reach, firstRow_);
        out += seq::kEraseBelow;
        for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
            if (i > 0) out += "\r\n";
            out += gbkToUtf8(layout_.lines[i]);
        }
        // The lines below the button row (the frame's bottom) never wrap: they are no wider than the frame.
        out += seq::cursorUp(static_cast<int>(layout_.lines.size() - 1 - layout_.buttonRow));
        out += focusedButtonRow();
        show(out);
        setLeaveSequence(screen_.edge.encode(leaveSequence(boxRows)));
    }

    // The box drawn again in place of the one left standing at a stop (resumed after fg): from the line the
    // box was drawn from, over whatever the shell wrote below it meanwhile.
    void drawInPlace() {
        if (screen_.escapes) show(std::string(seq::kRestoreCursor));
        draw();
    }

    // The terminal was resized: it may have wrapped, cut or moved the box's rows, so where they stand is
    // not known. The screen is cleared and the box laid out for the new size drawn from its top.
    void drawForNewSize() {
        if (!screen_.escapes) return;
        layout_ = layoutFor_(terminalColumns(screen_.fd), terminalRows(screen_.fd));
        show(std::string(seq::kCursorHome) + std::string(seq::kEraseBelow));
        firstRow_ = 0;
        draw();
    }

    // The focus on another button: the button row drawn again (written anew below, without escapes).
    void moveFocus(BoxButton focus) {
        focus_ = focus;
        show(screen_.escapes ? focusedButtonRow() : gbkToUtf8(markedButtonRow() + "\n"));
    }

    void erase() {
        if (!screen_.escapes) return;
        setLeaveSequence({});
        std::string erase(seq::kRestoreCursor);
        erase += seq::cursorDown(firstRow_);
        erase += '\r';
        erase += seq::kEraseBelow;
        erase += seq::kRestoreCursor;
        erase += seq::kShowCursor;
        // A screen that refuses it is a terminal gone, where nothing is left to erase.
        static_cast<void>(screen_.edge.write(screen_.fd, erase));
    }

private:
    // What the stop and end handlers write to leave the box standing with the cursor below it. Rows for the
    // shell's lines (its report of the stop, the fg typed, the job's name) are made below the box first, the
    // screen scrolling now if it must, and the box's line saved again: so that line still marks the box when
    // it is drawn again after fg.
    std::string leaveSequence(int boxRows) const {
        const int below = firstRow_ + boxRows;  // the row under the box, from the saved line
        const int reach = std::min(below + kRowsForTheShell, terminalRows(screen_.fd) - 1);
        return std::string(seq::kRestoreCursor) + makeRoomAndSaveLine(reach, below);
    }

    // The button row written over in place, then the button in focus once more in reverse video.
    std::string focusedButtonRow() const {
        const std::string& row = layout_.lines[layout_.buttonRow];
        const BoxButtonSpan span = buttonSpan(layout_, focus_);
        std::string out = "\r" + gbkToUtf8(row) + "\r" + gbkToUtf8(row.substr(0, span.offset));
        out += seq::kReverseVideo;
        out += gbkToUtf8(row.substr(span.offset, span.length));
        out += seq::kReverseVideoOff;
        return out;
    }

    // The button row with ">" in the blank before the button in focus.
    std::string markedButtonRow() const {
        std::string row = layout_.lines[layout_.buttonRow];
        const BoxButtonSpan span = buttonSpan(layout_, focus_);
        if (span.offset > 0) row[span.offset - 1] = '>';
        return row;
    }

    void show(const std::string& utf8) {
        if (screen_.escapes) noteScreenChanged();  // the cursor is hidden until the box is erased
        // A screen that refuses it is a terminal gone: the wait for the answer then finds no key, and the box
        // counts as closed.
        static_cast<void>(screen_.edge.write(screen_.fd, utf8));
    }

    const BoxLayoutForSize& layoutFor_;
    BoxLayout layout_;
    BoxScreen screen_;
    int firstRow_;  // the box's first line, counted from the cursor's line
    BoxButton focus_ = BoxButton::Ok;
};

int waitForAnswer(TerminalBox& box, bool okCancel, KeyReader& keys) {
    for (;;) {
        const BoxButton focus = box.focus();
        const Key key = keys.fresh();
        // The terminal is gone: nobody will answer, and the box counts as closed with Esc.
        const BoxStep step =
            key.kind == Key::Kind::Gone
                ? boxStep(BoxKey::Escape, '\0', okCancel, focus)
                : boxStep(boxKey(key), key.text.size() == 1 ? key.text.front() : '\0', okCancel, focus);
        if (step.answer) return *step.answer;
        if (step.focus != focus) box.moveFocus(step.focus);
    }
}

}  // namespace

int runTerminalBox(const BoxLayoutForSize& layoutFor, bool okCancel, const BoxScreen& screen, KeyReader& keys) {
    // Whatever was typed before the box could be seen stays for the next read; what comes once it is
    // drawn answers it.
    keys.keepPending();
    TerminalBox box(layoutFor, screen);
    box.draw();
    const RedrawWhileWaiting redraw(keys, [&box](TerminalEvent event) {
        if (event == TerminalEvent::Resumed) {
            box.drawInPlace();
        } else {
            box.drawForNewSize();
        }
    });
    const int answer = waitForAnswer(box, okCancel, keys);
    box.erase();
    return answer;
}

}  // namespace quorvale::terminal
