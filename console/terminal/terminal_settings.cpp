// The terminal's size (TIOCGWINSZ) and its editing keys (the termios control characters).
#include "console/terminal/terminal_settings.h"

#include <sys/ioctl.h>
#include <termios.h>

namespace quorvale::terminal {
namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 24;

}  // namespace

TerminalSize terminalSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

int terminalColumns(int fd) {
    const int columns = terminalSize(fd).columns;
    return columns > 0 ? columns : kDefaultColumns;
}

int terminalRows(int fd) {
    const int rows = terminalSize(fd).rows;
    return rows > 0 ? rows : kDefaultRows;
}

// A key set to nothing holds _POSIX_VDISABLE, which is 0 on Linux: the editor's "no key".
EditingKeys terminalEditingKeys(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return {};
    return {static_cast<char>(settings.c_cc[VERASE]), static_cast<char>(settings.c_cc[VKILL]),
            static_cast<char>(settings.c_cc[VWERASE])};
}

}  // namespace quorvale::terminal
