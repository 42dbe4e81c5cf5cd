// GBK <-> UTF-8 conversion in pieces: a character split between two pieces waits for its rest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/gbk_text.h"

namespace quorvale::terminal {

enum class Encoding { Gbk, Utf8 };

// Converts text that arrives in pieces (writes, reads). An incomplete character at the end of a
// piece is held until the next piece completes it; bytes that do not convert become "?".
class Transcoder {
public:
    Transcoder(Encoding from, Encoding to);
    ~Transcoder();
    Transcoder(const Transcoder&) = delete;
    Transcoder& operator=(const Transcoder&) = delete;

    // The converted piece, less an incomplete character at its end.
    std::string convert(std::string_view piece);
    // Ends the text: a held incomplete character becomes "?".
    std::string finish();

private:
    Encoding from_;
    std::string held_;
    void* converter_;  // the iconv descriptor; null when the system cannot convert (then only ASCII passes)
};

// True for the bytes after the first of a UTF-8 character.
inline bool isUtf8Continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one.
std::size_t utf8SequenceLength(unsigned char byte);

// A whole GBK text in UTF-8 (titles, start targets, box lines).
std::string gbkToUtf8(std::string_view gbk);

// Where GBK characters begin and end (shared with the Windows backend).
using quorvale::gbkCharacterLength;

// How many bytes at the end of the text start a character that is not complete yet.
std::size_t incompleteTail(std::string_view text, Encoding encoding);
// How many bytes at the front of the text make up the character that failed to convert (at least one).
std::size_t badCharacterLength(std::string_view text, Encoding encoding);

}  // namespace quorvale::terminal
