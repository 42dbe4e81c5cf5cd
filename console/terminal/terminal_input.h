// The input stream buffer of the terminal backend: UTF-8 bytes come in, GBK bytes go to the readers.
#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>

#include "console/terminal/gbk_utf8.h"

namespace quorvale::terminal {

class TranscodingInputBuffer : public std::streambuf {
public:
    // Fills the buffer with up to size bytes, waiting for at least one; 0 means the input has ended.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    explicit TranscodingInputBuffer(Source source);

    // How many times bytes came from the source: a change tells that something was typed in between.
    std::size_t deliveries() const { return deliveries_; }

protected:
    int_type underflow() override;

private:
    Source source_;
    Transcoder transcoder_{Encoding::Utf8, Encoding::Gbk};
    std::string buffer_;
    std::size_t deliveries_ = 0;
};

}  // namespace quorvale::terminal
