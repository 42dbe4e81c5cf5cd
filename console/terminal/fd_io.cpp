// Descriptor reads and writes with EINTR retried and short writes finished; the charset edge for the terminal.
#include "console/terminal/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/terminal/key_input.h"

namespace quorvale::terminal {
namespace {

// What setEdgeCharset chose. Set once, before the first read or write that it concerns.
struct Edge {
    Encoding charset = Encoding::Utf8;
    int keysFd = -1;
    std::string decoded;  // UTF-8 of a character read from keysFd, not yet handed out
};

Edge edge;

bool decodesKeys(int fd) { return fd >= 0 && fd == edge.keysFd && edge.charset != Encoding::Utf8; }

// A descriptor someone left non-blocking: wait for it instead of taking "try again" as a failure.
void waitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    while (poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
}

bool pollReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int ready = poll(&entry, 1, timeoutMs);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
}

std::size_t readRaw(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFor(fd, POLLIN);
            continue;
        }
        return 0;
    }
}

// One character typed on a GBK terminal, in UTF-8: its bytes are read one by one, so that no byte of
// the next key is taken early. A character cut short is "?", and the byte that broke it stays a key.
std::string readGbkCharacter(int fd) {
    std::string begun;
    char byte = 0;
    if (readRaw(fd, &byte, 1) != 1) return {};
    begun += byte;
    while (gbkBytesMissing(begun) > 0 && pollReadable(fd, kKeyBytesGapMs) && readRaw(fd, &byte, 1) == 1) {
        begun += byte;
    }
    return convertWhole(begun, edge.charset, Encoding::Utf8);
}

}  // namespace

void setEdgeCharset(Encoding charset, int keysFd) {
    edge.charset = charset;
    edge.keysFd = keysFd;
    edge.decoded.clear();
}

bool writeAll(int fd, std::string_view utf8) {
    if (edge.charset == Encoding::Utf8) return writeBytes(fd, utf8);
    return writeBytes(fd, convertWhole(utf8, Encoding::Utf8, edge.charset));
}

bool writeBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                waitFor(fd, POLLOUT);
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void writeOnce(int fd, const void* bytes, std::size_t size) {
    const ssize_t written = ::write(fd, bytes, size);
    static_cast<void>(written);
}

std::size_t readSome(int fd, char* buffer, std::size_t size) {
    if (!decodesKeys(fd) || size == 0) return readRaw(fd, buffer, size);
    if (edge.decoded.empty()) edge.decoded = readGbkCharacter(fd);
    const std::size_t got = std::min(size, edge.decoded.size());
    std::memcpy(buffer, edge.decoded.data(), got);
    edge.decoded.erase(0, got);
    return got;
}

bool waitReadable(int fd, int timeoutMs) {
    if (decodesKeys(fd) && !edge.decoded.empty()) return true;
    return pollReadable(fd, timeoutMs);
}

}  // namespace quorvale::terminal
