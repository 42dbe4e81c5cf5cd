// Reads one whole key in raw mode: an escape sequence or a multi-byte character counts as one key.
#include "console/terminal/key_input.h"

#include <unistd.h>

#include "console/terminal/fd_io.h"

namespace quorvale::terminal {
namespace {

// The bytes of one key arrive together; a lone Esc is told from the start of a sequence by this gap.
constexpr int kSameKeyGapMs = 50;
constexpr int kLongestSequence = 16;

bool readByte(unsigned char& byte) {
    char c = 0;
    if (readSome(STDIN_FILENO, &c, 1) != 1) return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

// The next byte of the same key, if it follows at once.
bool readFollowingByte(unsigned char& byte) { return waitReadable(STDIN_FILENO, kSameKeyGapMs) && readByte(byte); }

// Consumes the rest of an escape sequence (CSI "ESC [ ... final", SS3 "ESC O x" or Alt+key "ESC x").
void skipSequenceAfterEscape(unsigned char introducer) {
    unsigned char byte = 0;
    if (introducer == 'O') {
        readFollowingByte(byte);
    } else if (introducer == '[') {
        for (int i = 0; i < kLongestSequence && readFollowingByte(byte); ++i) {
            if (byte >= 0x40 && byte <= 0x7e) break;
        }
    }
}

// Consumes the continuation bytes of a UTF-8 character whose lead byte was read.
void skipRestOfCharacter(unsigned char lead) {
    const int rest = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
    unsigned char byte = 0;
    for (int i = 0; i < rest && readFollowingByte(byte); ++i) {
    }
}

}  // namespace

RawKeyReader::RawKeyReader() : raw_(ModeGuard::Mode::RawKeys) {}

Key RawKeyReader::next() {
    unsigned char byte = 0;
    if (!readByte(byte)) return {Key::Kind::Gone};
    if (byte == '\r' || byte == '\n') return {Key::Kind::Enter};
    if (byte == 0x1b) {
        unsigned char introducer = 0;
        if (!readFollowingByte(introducer)) return {Key::Kind::Escape};
        skipSequenceAfterEscape(introducer);
        return {Key::Kind::Other};
    }
    if (byte >= 0xc0) {
        skipRestOfCharacter(byte);
        return {Key::Kind::Other};
    }
    if (byte >= 0x80) return {Key::Kind::Other};
    return {Key::Kind::Character, static_cast<char>(byte)};
}

}  // namespace quorvale::terminal
