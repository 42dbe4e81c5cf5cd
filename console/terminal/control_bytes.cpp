// The output filter for control bytes in text (a name typed or taken from a shared code).
#include "console/terminal/control_bytes.h"

namespace quorvale::terminal {

std::string harmlessControls(std::string_view gbk) {
    std::string out(gbk);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f) c = '?';
    }
    return out;
}

}  // namespace quorvale::terminal
