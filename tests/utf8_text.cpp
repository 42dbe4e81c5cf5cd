// The tests' literals in UTF-8, converted from GBK by iconv.
#include "utf8_text.h"

#include <iconv.h>

#include <stdexcept>

namespace quorvale::testing {

std::string utf8(std::string_view gbk) {
    const iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert GBK to UTF-8");
    // A GBK character of two bytes is three in UTF-8; ASCII stays one byte.
    std::string result(gbk.size() * 2, '\0');
    char* in = const_cast<char*>(gbk.data());
    std::size_t inLeft = gbk.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) throw std::invalid_argument("not GBK text: " + std::string(gbk));
    result.resize(result.size() - outLeft);
    return result;
}

}  // namespace quorvale::testing
