// GBK <-> UTF-8 conversion through iconv, with the held incomplete character and "?" for what does not convert.
#include "console/terminal/gbk_utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>

#include "console/gbk_text.h"

namespace quorvale::terminal {

std::size_t utf8SequenceLength(unsigned char byte) {
    if (byte < 0x80) return 1;
    if (byte >= 0xc2 && byte <= 0xdf) return 2;
    if (byte >= 0xe0 && byte <= 0xef) return 3;
    if (byte >= 0xf0 && byte <= 0xf4) return 4;
    return 0;
}

namespace {

unsigned char byteAt(std::string_view text, std::size_t index) { return static_cast<unsigned char>(text[index]); }

const char* encodingName(Encoding encoding) { return encoding == Encoding::Gbk ? "GBK" : "UTF-8"; }

// A GB18030 four-byte character: lead, digit, lead, digit. GBK has no such character.
bool fitsFourByteForm(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > 4) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = byteAt(bytes, i);
        const bool fits = i % 2 == 0 ? isGbkLead(byte) : byte >= '0' && byte <= '9';
        if (!fits) return false;
    }
    return true;
}

// Length of the GBK character at the front; a four-byte one is taken whole, to become one "?".
std::size_t gbkUnitLength(std::string_view text) {
    if (text.size() >= 4 && fitsFourByteForm(text.substr(0, 4))) return 4;
    return gbkCharacterLength(text);
}

}  // namespace

Encoding encodingOfCodeset(std::string_view codeset) {
    std::string name(codeset);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return name == "GB18030" || name == "GBK" || name == "GB2312" ? Encoding::Gbk : Encoding::Utf8;
}

std::size_t gbkBytesMissing(std::string_view begun) {
    if (begun.size() == 1 && fitsFourByteForm(begun)) return 1;  // a lead byte: at least its trail
    if (begun.size() == 2 || begun.size() == 3) return fitsFourByteForm(begun) ? 4 - begun.size() : 0;
    return 0;
}

std::size_t incompleteTail(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::Gbk) {
        // Walk the characters from the front: only there is it known which byte is a lead byte.
        std::size_t i = 0;
        while (i < text.size()) {
            const std::string_view rest = text.substr(i);
            if (rest.size() < 4 && gbkBytesMissing(rest) > 0) return rest.size();
            i += gbkUnitLength(rest);
        }
        return 0;
    }
    // UTF-8 marks its lead bytes: look back over at most three continuation bytes.
    for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const unsigned char byte = byteAt(text, text.size() - back);
        if (isUtf8Continuation(byte)) continue;
        return utf8SequenceLength(byte) > back ? back : 0;
    }
    return 0;
}

std::size_t badCharacterLength(std::string_view text, Encoding encoding) {
    if (text.empty()) return 0;
    if (encoding == Encoding::Gbk) return gbkUnitLength(text);
    // A well-formed sequence that has no GBK character (an emoji) is one "?"; a broken one goes byte by byte.
    const std::size_t length = utf8SequenceLength(byteAt(text, 0));
    if (length < 2 || text.size() < length) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isUtf8Continuation(byteAt(text, i))) return 1;
    }
    return length;
}

Transcoder::Transcoder(Encoding from, Encoding to) : from_(from), converter_(nullptr) {
    const iconv_t descriptor = iconv_open(encodingName(to), encodingName(from));
    if (descriptor != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) converter_ = descriptor;
}

Transcoder::~Transcoder() {
    if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

std::string Transcoder::convert(std::string_view piece) {
    std::string input = std::move(held_);
    held_.clear();
    input.append(piece);
    const std::size_t tail = incompleteTail(input, from_);
    held_.assign(input, input.size() - tail, tail);
    input.resize(input.size() - tail);

    std::string out;
    std::size_t pos = 0;
    while (pos < input.size()) {
        // Convert up to the next character that does not convert, then put "?" for it.
        char* in = input.data() + pos;
        std::size_t inLeft = input.size() - pos;
        if (converter_ != nullptr) {
            const auto descriptor = static_cast<iconv_t>(converter_);
            for (;;) {
                char chunk[1024];
                char* outPtr = chunk;
                std::size_t outLeft = sizeof chunk;
                const std::size_t result = iconv(descriptor, &in, &inLeft, &outPtr, &outLeft);
                out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
                if (result != static_cast<std::size_t>(-1) || errno != E2BIG) break;
            }
            iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        } else {
            while (inLeft > 0 && static_cast<unsigned char>(*in) < 0x80) {
                out += *in++;
                --inLeft;
            }
        }
        pos = input.size() - inLeft;
        if (pos < input.size()) {
            out += '?';
            pos += badCharacterLength(std::string_view(input).substr(pos), from_);
        }
    }
    return out;
}

std::string Transcoder::finish() {
    if (held_.empty()) return {};
    held_.clear();
    return "?";
}

std::string convertWhole(std::string_view text, Encoding from, Encoding to) {
    Transcoder transcoder(from, to);
    std::string converted = transcoder.convert(text);
    return converted + transcoder.finish();
}

std::string gbkToUtf8(std::string_view gbk) { return convertWhole(gbk, Encoding::Gbk, Encoding::Utf8); }

}  // namespace quorvale::terminal
