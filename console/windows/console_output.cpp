// Writes the programs' text to the console, to a pipe or a file, and to the console or stderr once stdout
// is lost.
#include "console/windows/console_output.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "console/windows/console_rules.h"

namespace quorvale {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// All of the bytes, the rest after a partial write; the platform's error, or 0.
DWORD writeBytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(file, bytes.data(), size, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        bytes.remove_prefix(std::min<std::size_t>(written, bytes.size()));
    }
    return 0;
}

// GBK text to the handle: as UTF-16 where it is a console (a lead byte held for its trail byte), else the
// bytes with CR LF line ends. The platform's error, or 0.
DWORD writeText(HANDLE handle, bool console, std::string_view gbk, WideFromGbkPieces& wide) {
    if (!console) return writeBytes(handle, windows::withCrLf(gbk));
    if (writeToConsole(handle, wide.convert(gbk))) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_WRITE_FAULT;
}

}  // namespace

bool writeToConsole(void* console, std::wstring_view text) {
    constexpr std::size_t kPiece = 16384;
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min(text.size(), kPiece));
        if (!WriteConsoleW(console, text.data(), size, &written, nullptr) || written == 0) return false;
        text.remove_prefix(std::min<std::size_t>(written, text.size()));
    }
    return true;
}

ConsoleScreen::ConsoleScreen()
    : handle_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr)) {}

ConsoleScreen::~ConsoleScreen() {
    if (valid()) CloseHandle(handle_);
}

bool ConsoleScreen::valid() const { return handle_ != INVALID_HANDLE_VALUE; }

OutputRouter::OutputRouter() : stdout_(GetStdHandle(STD_OUTPUT_HANDLE)), stdoutIsConsole_(isConsole(stdout_)) {}

bool OutputRouter::deliver(std::string_view gbk) {
    if (gbk.empty()) return true;
    if (lostBy_ != 0) {
        sendInstead(gbk);
        return true;
    }
    lostBy_ = writeText(stdout_, stdoutIsConsole_, gbk, wide_);
    return lostBy_ == 0;
}

void OutputRouter::finish() {
    const std::wstring held = wide_.finish();
    if (held.empty()) return;
    if (lostBy_ == 0 && stdoutIsConsole_) {
        writeToConsole(stdout_, held);
    } else if (lostBy_ != 0 && screen_ && screen_->valid() && !screenRefused_) {
        writeToConsole(screen_->handle(), held);
    }
}

void OutputRouter::sendInstead(std::string_view gbk) {
    if (!screen_) screen_.emplace();
    if (screen_->valid() && !screenRefused_) {
        if (writeText(screen_->handle(), true, gbk, wide_) == 0) return;
        screenRefused_ = true;
    }
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // Where stderr refuses it too, nothing is left to write to.
    static_cast<void>(writeText(error, isConsole(error), gbk, wide_));
}

void writeToStderr(std::string_view gbkLine) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    WideFromGbkPieces wide;
    // Where stderr refuses it, nothing is left to write to.
    static_cast<void>(writeText(error, isConsole(error), std::string(gbkLine) + "\n", wide));
}

}  // namespace quorvale
