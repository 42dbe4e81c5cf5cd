// Splits terminal bytes into keys; the kept queue holds bytes typed before a message box appeared.
#include "console/terminal/key_input.h"

#include <unistd.h>

#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_edge.h"
#include "console/terminal/terminal_events.h"
#include "console/terminal/unicode_width.h"

namespace quorvale::terminal {
namespace {

constexpr int kLongestSequence = 16;
constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kDelete = 0x7f;
constexpr char kNoCharacter[] = "?";

bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }

bool isSequenceByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x7e; }

// The rest of a sequence after ESC [ (CSI, up to its final byte) or ESC O (SS3, one byte). A byte that
// no sequence holds (Enter, another ESC) ends it unfinished and is given back.
Key readSequence(ByteSource& source, unsigned char introducer) {
    Key key{Key::Kind::Other, {static_cast<char>(kEscape), static_cast<char>(introducer)}};
    unsigned char byte = 0;
    for (int i = 0; i < kLongestSequence && source.following(byte); ++i) {
        if (!isSequenceByte(byte)) {
            source.giveBack(std::string(1, static_cast<char>(byte)));
            break;
        }
        key.text += static_cast<char>(byte);
        if (introducer == 'O' || isFinalByte(byte)) break;
    }
    return key;
}

// The rest of a UTF-8 character whose lead byte was read. Cut short or broken, the lead is "?" and the
// bytes after it are read again as keys of their own; whole but no character (overlong, a surrogate),
// the sequence is one "?".
Key readRestOfCharacter(ByteSource& source, unsigned char lead) {
    std::string bytes(1, static_cast<char>(lead));
    for (std::size_t i = 1; i < utf8SequenceLength(lead); ++i) {
        unsigned char byte = 0;
        const bool got = source.following(byte);
        if (got) bytes += static_cast<char>(byte);
        if (!got || !isUtf8Continuation(byte)) {
            source.giveBack(std::string_view(bytes).substr(1));
            return {Key::Kind::Character, kNoCharacter};
        }
    }
    if (!decodeUtf8(bytes)) return {Key::Kind::Character, kNoCharacter};
    return {Key::Kind::Character, bytes};
}

}  // namespace

Key readKey(ByteSource& source) {
    unsigned char byte = 0;
    if (!source.first(byte)) return {Key::Kind::Gone};
    if (byte == '\r' || byte == '\n') return {Key::Kind::Enter};
    if (byte == kEscape) {
        unsigned char introducer = 0;
        if (!source.following(introducer)) return {Key::Kind::Escape};
        if (introducer == '[' || introducer == 'O') return readSequence(source, introducer);
        source.giveBack(std::string(1, static_cast<char>(introducer)));
        return {Key::Kind::Escape};
    }
    if (byte < 0x20 || byte == kDelete) return {Key::Kind::Control, std::string(1, static_cast<char>(byte))};
    if (byte < 0x80) return {Key::Kind::Character, std::string(1, static_cast<char>(byte))};
    if (utf8SequenceLength(byte) == 0) return {Key::Kind::Character, kNoCharacter};
    return readRestOfCharacter(source, byte);
}

// Bytes from the kept queue first (when asked to), then those given back, then from the terminal.
class KeyReader::Terminal final : public ByteSource {
public:
    Terminal(KeyReader& reader, bool keptFirst) : reader_(reader), keptFirst_(keptFirst) {}

    bool first(unsigned char& byte) override {
        if (takeQueued(byte)) return true;
        return reader_.readTerminalByte(byte);
    }

    bool following(unsigned char& byte) override {
        if (takeQueued(byte)) return true;
        return reader_.edge_.waitForKeys(kKeyBytesGapMs) && reader_.readTerminalByte(byte);
    }

    void giveBack(std::string_view bytes) override {
        std::deque<unsigned char>& queue = keptFirst_ ? reader_.kept_ : reader_.typedBack_;
        queue.insert(queue.begin(), bytes.begin(), bytes.end());
    }

private:
    bool takeQueued(unsigned char& byte) {
        for (std::deque<unsigned char>* queue : {keptFirst_ ? &reader_.kept_ : nullptr, &reader_.typedBack_}) {
            if (queue == nullptr || queue->empty()) continue;
            byte = queue->front();
            queue->pop_front();
            return true;
        }
        return false;
    }

    KeyReader& reader_;
    bool keptFirst_;
};

Key KeyReader::next() {
    if (kept_.empty() && typedBack_.empty()) awaitTyped();
    Terminal terminal(*this, true);
    return readKey(terminal);
}

void KeyReader::keepPending() {
    kept_.insert(kept_.end(), typedBack_.begin(), typedBack_.end());
    typedBack_.clear();
    unsigned char byte = 0;
    while (edge_.waitForKeys(0) && readTerminalByte(byte)) kept_.push_back(byte);
}

Key KeyReader::fresh() {
    if (typedBack_.empty()) awaitTyped();
    Terminal terminal(*this, false);
    return readKey(terminal);
}

void KeyReader::keep(std::string_view bytes) { kept_.insert(kept_.end(), bytes.begin(), bytes.end()); }

std::string KeyReader::takeKept() {
    keepPending();
    std::string bytes(kept_.begin(), kept_.end());
    kept_.clear();
    return bytes;
}

bool KeyReader::readTerminalByte(unsigned char& byte) {
    char c = 0;
    if (edge_.readKeys(&c, 1) != 1) return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

void KeyReader::awaitTyped() {
    // The rest of a character the edge decoded is typed already.
    if (edge_.holdsKeys()) return;
    for (;;) {
        switch (waitForKeyOrEvent(STDIN_FILENO)) {
        case TerminalWait::Key:
            return;
        case TerminalWait::Resumed:
            if (redraw_) redraw_(TerminalEvent::Resumed);
            break;
        case TerminalWait::Resized:
            if (redraw_) redraw_(TerminalEvent::Resized);
            break;
        }
    }
}

}  // namespace quorvale::terminal
