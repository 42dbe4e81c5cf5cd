// The input stream buffer of the terminal backend: UTF-8 or GBK bytes come in, GBK bytes go to the readers.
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

    // The source gives text in the charset `from`.
    TranscodingInputBuffer(Source source, Encoding from);

protected:
    int_type underflow() override;

private:
    Source source_;
    Transcoder transcoder_;
    std::string buffer_;
};

}  // namespace quorvale::terminal
