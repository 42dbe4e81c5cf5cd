// Reads and writes on file descriptors that survive interrupted calls and short writes, in the edge charset.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/terminal/gbk_utf8.h"

namespace quorvale::terminal {

// The charset of everything outside the program (terminals, pipes, files); UTF-8 until set. From then
// on writeAll writes its UTF-8 text in that charset, and reads of keysFd (the terminal the keys come
// from; -1 for none) give UTF-8 whatever that terminal sends.
void setEdgeCharset(Encoding charset, int keysFd);

// Writes UTF-8 text (escape sequences included) in the edge charset: every byte, retrying after a
// signal, finishing short writes. What a descriptor refuses is dropped: false then, with errno telling
// why, for the callers that must know (a pipe's reader gone).
bool writeAll(int fd, std::string_view utf8);

// Writes bytes already in the edge charset as they are, as writeAll does.
bool writeBytes(int fd, std::string_view bytes);

// One write(2) and nothing else, for a signal handler or a forked child: async-signal-safe, and what
// it could not write is lost, as nothing there could mend it.
void writeOnce(int fd, const void* bytes, std::size_t size);

// Reads what is there, up to size bytes, waiting for at least one; 0 at the end of input or on an error.
std::size_t readSome(int fd, char* buffer, std::size_t size);

// Waits until the descriptor has something to read; false when the time runs out first.
bool waitReadable(int fd, int timeoutMs);

}  // namespace quorvale::terminal
