// GBK <-> UTF-8 conversion in pieces: a character split between two pieces waits for its rest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvale::terminal {

enum class Encoding { Gbk, Utf8 };

// The charset of the terminal (and of pipes and files) for a locale's codeset, as nl_langinfo(CODESET)
// names it: the GBK family (GB18030, GBK, GB2312) gets the GBK bytes, everything else UTF-8, since a
// locale that cannot show Chinese (C, POSIX) runs on terminals that are UTF-8 in practice.
Encoding encodingOfCodeset(std::string_view codeset);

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

// A whole text converted, nothing held back: a character cut short at its end is "?".
std::string convertWhole(std::string_view text, Encoding from, Encoding to);

// A whole GBK text in UTF-8 (titles, start targets, box lines).
std::string gbkToUtf8(std::string_view gbk);

// How many more bytes the GBK character begun by these bytes needs (a GB18030 four-byte character
// counts as one); 0 when it is whole or cannot become one.
std::size_t gbkBytesMissing(std::string_view begun);

// How many bytes at the end of the text start a character that is not complete yet.
std::size_t incompleteTail(std::string_view text, Encoding encoding);
// How many bytes at the front of the text make up the character that failed to convert (at least one).
std::size_t badCharacterLength(std::string_view text, Encoding encoding);

}  // namespace quorvale::terminal
