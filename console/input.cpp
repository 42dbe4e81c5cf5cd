// Input helpers: tolerant numeric reads that never leave the stream failed.
#include "console/input.h"

#include <cctype>
#include <limits>

namespace quorvale {
namespace {

// Skips whitespace; throws InputEnded when nothing but whitespace is left.
void skipToValue(std::istream& in) {
    in >> std::ws;
    if (!in || in.peek() == std::char_traits<char>::eof()) throw InputEnded{};
}

// Drops the rest of a word that failed to parse, so the next read starts after it.
void discardRestOfWord(std::istream& in) {
    in.clear();
    for (int c = in.peek(); c != std::char_traits<char>::eof() && !std::isspace(c); c = in.peek()) {
        in.get();
    }
    in.clear();
}

template <typename Number>
Number readNumber(std::istream& in) {
    skipToValue(in);
    Number value{};
    in >> value;
    if (in.fail()) {
        // The stream stores 0 for a non-number and the nearest bound for a number out of range.
        discardRestOfWord(in);
    }
    in.clear(in.rdstate() & ~std::ios::failbit);
    return value;
}

}  // namespace

char readChar(std::istream& in) {
    skipToValue(in);
    return static_cast<char>(in.get());
}

std::string readWord(std::istream& in) {
    skipToValue(in);
    std::string word;
    in >> word;
    in.clear(in.rdstate() & ~std::ios::failbit);
    return word;
}

std::int32_t readInt(std::istream& in) { return readNumber<std::int32_t>(in); }

float readFloat(std::istream& in) { return readNumber<float>(in); }

bool readFlag(std::istream& in) { return readNumber<std::int32_t>(in) != 0; }

}  // namespace quorvale
