// Writes wide text to the console in pieces the console call takes.
#include "console/windows/console_output.h"

#include <windows.h>

#include <algorithm>

namespace quorvale {

void writeToConsole(void* console, std::wstring_view text) {
    constexpr std::size_t kPiece = 16384;
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min(text.size(), kPiece));
        if (!WriteConsoleW(console, text.data(), size, &written, nullptr) || written == 0) return;
        text.remove_prefix(std::min<std::size_t>(written, text.size()));
    }
}

}  // namespace quorvale
