// Where the Windows programs' text goes: the console as UTF-16, pipes and files as GBK bytes, and, once
// stdout is lost, the console or stderr instead.
#pragma once

#include <optional>
#include <string_view>

#include "console/windows/wide_text.h"

namespace quorvale {

// Writes all of the text to the console behind the handle (a HANDLE), the rest after a partial write;
// false when the console refuses.
bool writeToConsole(void* console, std::wstring_view text);

// The console screen (CONOUT$), even when standard output goes to a pipe or a file; closed when done.
class ConsoleScreen {
public:
    ConsoleScreen();
    ~ConsoleScreen();
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    // There is a console to write to.
    bool valid() const;
    void* handle() const { return handle_; }

private:
    void* handle_;
};

// Stdout: as UTF-16 through the console's wide call when it is a console, else the GBK bytes with each
// line end as CR LF (as the C runtime's text mode writes them). Once a write to it fails (its reader gone,
// a full disk), stdout is lost: what follows goes to the console (CONOUT$) where there is one, else to
// stderr, so what the program writes while it ends is still seen.
class OutputRouter {
public:
    OutputRouter();

    bool stdoutIsConsole() const { return stdoutIsConsole_; }
    void* stdoutHandle() const { return stdout_; }

    // Sends GBK text; false when stdout was found lost by this write.
    bool deliver(std::string_view gbk);
    // Sends what is held back (a lead byte whose trail byte never came).
    void finish();
    // The platform's error that lost stdout; 0 while it is not lost.
    unsigned long lostBy() const { return lostBy_; }

private:
    void sendInstead(std::string_view gbk);

    void* stdout_;
    bool stdoutIsConsole_;
    unsigned long lostBy_ = 0;
    std::optional<ConsoleScreen> screen_;  // opened once stdout is lost
    bool screenRefused_ = false;           // writing to it failed as well: stderr from then on
    WideFromGbkPieces wide_;
};

// Writes a line of GBK text to stderr: as UTF-16 where it is a console, else as the bytes.
void writeToStderr(std::string_view gbkLine);

}  // namespace quorvale
