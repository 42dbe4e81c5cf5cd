// Reads and writes on file descriptors that survive interrupted calls and short writes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace quorvale::terminal {

// The system calls underneath, as write(2) and read(2) take them; a test passes its own.
using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t size);
using ReadCall = ssize_t (*)(int fd, void* buffer, std::size_t size);

// Writes every byte as it is: retries after a signal (EINTR), finishes a short write, waits for a
// descriptor someone left non-blocking. False when the descriptor refuses the rest, with errno telling why
// (a pipe's reader gone, a full disk, a file grown past its limit, an I/O error).
[[nodiscard]] bool writeAll(int fd, std::string_view bytes, WriteCall call = nullptr);

// One write(2) and nothing else, for a signal handler or a forked child: async-signal-safe, and what
// it could not write is lost, as nothing there could mend it.
void writeOnce(int fd, const void* bytes, std::size_t size);

// Reads what is there, up to size bytes, waiting for at least one and retrying after a signal; 0 at the end
// of input or on an error.
std::size_t readSome(int fd, char* buffer, std::size_t size, ReadCall call = nullptr);

// Waits until the descriptor has something to read; false when the time runs out first (-1: no limit).
bool waitReadable(int fd, int timeoutMs);

}  // namespace quorvale::terminal
