// The terminal's charset edge: inside the backend text is UTF-8; what goes out to the terminal (and to
// pipes and files) is in the terminal's charset, and the keys it sends come back in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/terminal/gbk_utf8.h"

namespace quorvale::terminal {

class TerminalEdge {
public:
    // charset: the terminal's (the locale's); keysFd: the terminal the keys come from, -1 for none.
    explicit TerminalEdge(Encoding charset, int keysFd = -1);
    TerminalEdge(const TerminalEdge&) = delete;
    TerminalEdge& operator=(const TerminalEdge&) = delete;

    Encoding charset() const { return charset_; }

    // Whole UTF-8 text (escape sequences included) in the terminal's charset: what the terminal lacks
    // (an emoji on a GBK terminal) is "?". Nothing is converted on a UTF-8 terminal.
    std::string encode(std::string_view utf8);
    // Writes whole UTF-8 text to fd in the terminal's charset, as writeAll does (false when refused).
    [[nodiscard]] bool write(int fd, std::string_view utf8);

    // Up to size bytes of UTF-8 from the keys, waiting for at least one; 0 once the terminal is gone. A GBK
    // terminal's bytes are read one character at a time, so no byte of the next key is taken early; the
    // further bytes of a character may come up to kKeyBytesGapMs apart. A character cut short is "?" for
    // its first byte, and the bytes after that are read again as keys of their own, as piped bytes read.
    std::size_t readKeys(char* buffer, std::size_t size);
    // Waits up to timeoutMs (-1: without limit) until a key byte can be read; true at once while bytes
    // already taken from the terminal wait to be read.
    bool waitForKeys(int timeoutMs);
    // Bytes taken from the terminal and not yet read (the rest of a decoded character, bytes given back).
    bool holdsKeys() const { return !decoded_.empty() || !givenBack_.empty(); }

private:
    bool nextByte(unsigned char& byte, int timeoutMs);
    std::string decodeCharacter();

    const Encoding charset_;
    const int keysFd_;
    Transcoder encoder_;     // UTF-8 -> the terminal's charset
    Transcoder decoder_;     // the terminal's charset -> UTF-8
    std::string decoded_;    // UTF-8 of a character read, not yet handed out
    std::string givenBack_;  // terminal bytes that followed a character cut short, to be decoded again
};

}  // namespace quorvale::terminal
