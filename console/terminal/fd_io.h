// Reads and writes on file descriptors that survive interrupted calls and short writes.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvale::terminal {

// Writes every byte (retrying after a signal, finishing short writes); false when the descriptor refuses.
bool writeAll(int fd, std::string_view bytes);

// Reads what is there, up to size bytes, waiting for at least one; 0 at the end of input or on an error.
std::size_t readSome(int fd, char* buffer, std::size_t size);

// Waits until the descriptor has something to read; false when the time runs out first.
bool waitReadable(int fd, int timeoutMs);

}  // namespace quorvale::terminal
