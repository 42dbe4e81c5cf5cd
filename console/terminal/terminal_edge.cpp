// The terminal's charset edge: UTF-8 encoded for the terminal, and a GBK terminal's keys decoded one
// character at a time.
#include "console/terminal/terminal_edge.h"

#include <algorithm>
#include <cstring>

#include "console/terminal/fd_io.h"
#include "console/terminal/key_input.h"

namespace quorvale::terminal {

TerminalEdge::TerminalEdge(Encoding charset, int keysFd)
    : charset_(charset), keysFd_(keysFd), encoder_(Encoding::Utf8, charset), decoder_(charset, Encoding::Utf8) {}

std::string TerminalEdge::encode(std::string_view utf8) {
    if (charset_ == Encoding::Utf8) return std::string(utf8);
    return encoder_.convert(utf8) + encoder_.finish();
}

bool TerminalEdge::write(int fd, std::string_view utf8) {
    if (charset_ == Encoding::Utf8) return writeAll(fd, utf8);
    return writeAll(fd, encode(utf8));
}

std::size_t TerminalEdge::readKeys(char* buffer, std::size_t size) {
    if (keysFd_ < 0 || size == 0) return 0;
    if (charset_ == Encoding::Utf8) return readSome(keysFd_, buffer, size);
    if (decoded_.empty()) decoded_ = decodeCharacter();
    const std::size_t got = std::min(size, decoded_.size());
    std::memcpy(buffer, decoded_.data(), got);
    decoded_.erase(0, got);
    return got;
}

bool TerminalEdge::waitForKeys(int timeoutMs) {
    return holdsKeys() || (keysFd_ >= 0 && waitReadable(keysFd_, timeoutMs));
}

// A byte given back first, else one from the terminal; the first byte of a character is waited for without
// limit (timeoutMs -1), a further one only for the gap between a key's bytes.
bool TerminalEdge::nextByte(unsigned char& byte, int timeoutMs) {
    if (!givenBack_.empty()) {
        byte = static_cast<unsigned char>(givenBack_.front());
        givenBack_.erase(0, 1);
        return true;
    }
    if (timeoutMs >= 0 && !waitReadable(keysFd_, timeoutMs)) return false;
    char c = 0;
    if (readSome(keysFd_, &c, 1) != 1) return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

// One character typed on a GBK terminal, in UTF-8. Bytes that end the character without completing it (a
// lead byte before Enter) convert as the same bytes piped do; a character cut short by a pause or by the
// end of input is "?" for its lead byte, and its following bytes come again as keys.
std::string TerminalEdge::decodeCharacter() {
    std::string begun;
    unsigned char byte = 0;
    if (!nextByte(byte, -1)) return {};
    begun += static_cast<char>(byte);
    while (gbkBytesMissing(begun) > 0) {
        if (!nextByte(byte, kKeyBytesGapMs)) {
            givenBack_.insert(0, begun, 1);
            return "?";
        }
        begun += static_cast<char>(byte);
    }
    return decoder_.convert(begun) + decoder_.finish();
}

}  // namespace quorvale::terminal
