// Input stream buffer: reads the source, converts it to GBK, waits for the rest of a split character.
#include "console/terminal/terminal_input.h"

#include <utility>

namespace quorvale::terminal {

TranscodingInputBuffer::TranscodingInputBuffer(Source source, Encoding from)
    : source_(std::move(source)), transcoder_(from, Encoding::Gbk) {}

TranscodingInputBuffer::int_type TranscodingInputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The last byte read stays in front, so one byte can always be put back.
    std::string next = buffer_.empty() ? std::string() : std::string(1, buffer_.back());
    const std::size_t kept = next.size();
    while (next.size() == kept) {
        char raw[4096];
        const std::size_t got = source_(raw, sizeof raw);
        if (got == 0) {
            // End of input: a character cut short by it reads as "?", then the readers see the end.
            next += transcoder_.finish();
            if (next.size() == kept) return traits_type::eof();
            break;
        }
        next += transcoder_.convert(std::string_view(raw, got));
    }
    buffer_ = std::move(next);
    setg(buffer_.data(), buffer_.data() + kept, buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace quorvale::terminal
