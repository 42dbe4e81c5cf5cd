// Whole keys read from the terminal: typed-ahead keys kept in order, escape sequences as one key.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/terminal/terminal_events.h"

namespace quorvale::terminal {

class TerminalEdge;

// The longest gap between the bytes of one key (an escape sequence, a multi-byte character). Over a slow
// link or on a loaded machine the bytes of one key can arrive well apart; 200 ms is long enough for
// that and still short enough that a lone Esc, which acts only once this gap has passed, feels at once.
constexpr int kKeyBytesGapMs = 200;

struct Key {
    enum class Kind {
        Enter,
        Escape,     // the Esc key alone
        Character,  // one printable character (ASCII or a whole UTF-8 character), in `text`; "?" for a
                    // byte that is not part of a whole character
        Control,    // another control key (Tab, Backspace, Ctrl+U, Ctrl+D ...), its byte in `text`
        Other,      // a key sent as an escape sequence (arrows, Shift+Tab, function keys), its bytes in `text`
        Gone,       // the terminal is gone (hung up, closed): no key will come
    };
    Kind kind;
    std::string text = {};
};

// Where the bytes of keys come from: the first byte of a key may be waited for, the rest of the same
// key only when it follows at once. Bytes given back (read past the end of a key) come again next.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool first(unsigned char& byte) = 0;
    virtual bool following(unsigned char& byte) = 0;
    virtual void giveBack(std::string_view bytes) = 0;
};

// Reads one whole key: an escape sequence or a multi-byte character counts as one key. Only ESC [ and
// ESC O start a sequence; ESC before anything else is the Esc key, and that byte starts the next key.
// A byte that cannot start a character, or a character broken off by a byte that cannot continue it,
// gives "?" per byte, and the byte that broke it starts the next key.
Key readKey(ByteSource& source);

// The keys of stdin's terminal (which the console keeps in non-canonical mode for the whole run).
// Keys typed while nobody reads stay in the terminal's queue, or in the kept queue once taken out of it.
class KeyReader final {
public:
    // The keys come through the terminal's edge, in UTF-8.
    explicit KeyReader(TerminalEdge& edge) : edge_(edge) {}

    // The next key: a kept one first, then what is typed, waited for; an event meanwhile (a resume after a
    // stop, a resize) goes to the redraw set.
    Key next();
    // Moves every byte typed so far into the kept queue, so only keys typed from now on reach fresh().
    void keepPending();
    // The next key typed from now on, past the kept ones (a message box's answer).
    Key fresh();

    // Bytes typed ahead for this program before it started (handed on by the program before it): read
    // after the kept ones, before anything typed.
    void keep(std::string_view bytes);
    // Every byte kept or typed and not yet read, in order, taken out (for the program that takes the
    // terminal over).
    std::string takeKept();
    // Told of each event while a key is awaited (resumed after Ctrl+Z and fg, resized), to draw the line
    // being read or the box shown again. Empty for nothing.
    void setRedraw(EventRedraw redraw) { redraw_ = std::move(redraw); }

private:
    class Terminal;
    // Waits for the terminal's next byte (or its end), telling the redraw of every event meanwhile.
    void awaitTyped();
    bool readTerminalByte(unsigned char& byte);

    TerminalEdge& edge_;

    std::deque<unsigned char> kept_;
    std::deque<unsigned char> typedBack_;  // given back by fresh(): typed after the kept ones
    EventRedraw redraw_;
};

// Sets what the waits for keys draw again at the terminal's events, for the guard's lifetime. Waiter: the
// KeyReader, or any other source of keys with setRedraw (the line editor's terminal).
template <typename Waiter>
class RedrawWhileWaiting {
public:
    RedrawWhileWaiting(Waiter& waiter, EventRedraw redraw) : waiter_(waiter) { waiter_.setRedraw(std::move(redraw)); }
    ~RedrawWhileWaiting() { waiter_.setRedraw({}); }
    RedrawWhileWaiting(const RedrawWhileWaiting&) = delete;
    RedrawWhileWaiting& operator=(const RedrawWhileWaiting&) = delete;

private:
    Waiter& waiter_;
};

}  // namespace quorvale::terminal
