// Descriptor reads and writes with EINTR retried and short writes finished.
#include "console/terminal/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quorvale::terminal {
namespace {

// A descriptor someone left non-blocking: wait for it instead of taking "try again" as a failure.
void waitFor(int fd, short events) {
    // Waits with no time limit and retries only after a signal. Any other poll error simply
    // returns, and the caller tries its call again.
    pollfd entry{fd, events, 0};
    while (poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool writeAll(int fd, std::string_view bytes, WriteCall call) {
    // A null call means the real write(2), so only tests pass their own.
    if (call == nullptr) call = ::write;
    while (!bytes.empty()) {
        const ssize_t written = call(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                waitFor(fd, POLLOUT);
                continue;
            }
            return false;
        }
        // A short write drops only what was taken, and the loop sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void writeOnce(int fd, const void* bytes, std::size_t size) {
    const ssize_t written = ::write(fd, bytes, size);
    // The cast discards the result on purpose, since nothing here could act on it.
    static_cast<void>(written);
}

std::size_t readSome(int fd, char* buffer, std::size_t size, ReadCall call) {
    if (call == nullptr) call = ::read;
    for (;;) {
        const ssize_t got = call(fd, buffer, size);
        // End of input and a failed read both return 0, so a caller cannot tell them apart.
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFor(fd, POLLIN);
            continue;
        }
        return 0;
    }
}

bool waitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        // After a signal, poll starts again with the full timeout, so the total wait can run past
        // timeoutMs. Any other error returns false, like a timeout.
        const int ready = poll(&entry, 1, timeoutMs);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
}

}  // namespace quorvale::terminal
