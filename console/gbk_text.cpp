// GBK character boundaries: a lead byte 0x81-0xFE takes the byte after it as its trail.
#include "console/gbk_text.h"

namespace quorvale {
namespace {

bool isGbkTrail(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7e) || (byte >= 0x80 && byte <= 0xfe); }

unsigned char byteAt(std::string_view text, std::size_t index) { return static_cast<unsigned char>(text[index]); }

}  // namespace

bool isGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xfe; }

std::size_t gbkCharacterLength(std::string_view gbk) {
    if (gbk.empty()) return 0;
    return gbk.size() >= 2 && isGbkLead(byteAt(gbk, 0)) && isGbkTrail(byteAt(gbk, 1)) ? 2 : 1;
}

std::size_t gbkIncompleteTail(std::string_view gbk) {
    // Walk the characters from the front: only there is it known which byte is a lead byte.
    std::size_t i = 0;
    while (i < gbk.size()) {
        if (!isGbkLead(byteAt(gbk, i))) {
            ++i;
        } else if (i + 1 == gbk.size()) {
            return 1;
        } else {
            i += 2;
        }
    }
    return 0;
}

}  // namespace quorvale
