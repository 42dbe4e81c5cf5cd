// Splits terminal bytes into keys; the kept queue holds bytes typed before a message box appeared.
#include "console/terminal/key_input.h"

#include <unistd.h>

#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_modes.h"

namespace quorvale::terminal {
namespace {

// The bytes of one key arrive together; a lone Esc is told from the start of a sequence by this gap.
constexpr int kSameKeyGapMs = 50;
constexpr int kLongestSequence = 16;
constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kDelete = 0x7f;

bool readTerminalByte(unsigned char& byte) {
    char c = 0;
    if (readSome(STDIN_FILENO, &c, 1) != 1) return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

// Consumes the rest of an escape sequence (CSI "ESC [ ... final", SS3 "ESC O x" or Alt+key "ESC x").
void skipSequenceAfterEscape(ByteSource& source, unsigned char introducer) {
    unsigned char byte = 0;
    if (introducer == 'O') {
        source.following(byte);
    } else if (introducer == '[') {
        for (int i = 0; i < kLongestSequence && source.following(byte); ++i) {
            if (byte >= 0x40 && byte <= 0x7e) break;
        }
    }
}

// The rest of a UTF-8 character whose lead byte was read; Other when it is cut short or broken.
Key readRestOfCharacter(ByteSource& source, unsigned char lead) {
    Key key{Key::Kind::Character, std::string(1, static_cast<char>(lead))};
    for (std::size_t i = 1; i < utf8SequenceLength(lead); ++i) {
        unsigned char byte = 0;
        if (!source.following(byte)) return {Key::Kind::Other};
        key.text += static_cast<char>(byte);
        if (!isUtf8Continuation(byte)) return {Key::Kind::Other};
    }
    return key;
}

}  // namespace

Key readKey(ByteSource& source) {
    unsigned char byte = 0;
    if (!source.first(byte)) return {Key::Kind::Gone};
    if (byte == '\r' || byte == '\n') return {Key::Kind::Enter};
    if (byte == kEscape) {
        unsigned char introducer = 0;
        if (!source.following(introducer)) return {Key::Kind::Escape};
        skipSequenceAfterEscape(source, introducer);
        return {Key::Kind::Other};
    }
    if (byte < 0x20 || byte == kDelete) return {Key::Kind::Control, std::string(1, static_cast<char>(byte))};
    if (byte >= 0xc2 && byte <= 0xf4) return readRestOfCharacter(source, byte);
    if (byte >= 0x80) return {Key::Kind::Other};
    return {Key::Kind::Character, std::string(1, static_cast<char>(byte))};
}

// Bytes from the kept queue first (when asked to), then from the terminal.
class KeyReader::Terminal final : public ByteSource {
public:
    Terminal(std::deque<unsigned char>& kept, bool keptFirst) : kept_(kept), keptFirst_(keptFirst) {}

    bool first(unsigned char& byte) override {
        if (takeKept(byte)) return true;
        return readTerminalByte(byte);
    }

    bool following(unsigned char& byte) override {
        if (takeKept(byte)) return true;
        return waitReadable(STDIN_FILENO, kSameKeyGapMs) && readTerminalByte(byte);
    }

private:
    bool takeKept(unsigned char& byte) {
        if (!keptFirst_ || kept_.empty()) return false;
        byte = kept_.front();
        kept_.pop_front();
        return true;
    }

    std::deque<unsigned char>& kept_;
    bool keptFirst_;
};

Key KeyReader::next() {
    if (kept_.empty()) awaitTyped();
    Terminal terminal(kept_, true);
    return readKey(terminal);
}

void KeyReader::keepPending() {
    unsigned char byte = 0;
    while (waitReadable(STDIN_FILENO, 0) && readTerminalByte(byte)) kept_.push_back(byte);
}

Key KeyReader::fresh() {
    awaitTyped();
    Terminal terminal(kept_, false);
    return readKey(terminal);
}

void KeyReader::keep(std::string_view bytes) { kept_.insert(kept_.end(), bytes.begin(), bytes.end()); }

std::string KeyReader::takeKept() {
    keepPending();
    std::string bytes(kept_.begin(), kept_.end());
    kept_.clear();
    return bytes;
}

void KeyReader::awaitTyped() {
    while (!waitReadableOrResumed(STDIN_FILENO)) {
        if (redraw_) redraw_();
    }
}

}  // namespace quorvale::terminal
