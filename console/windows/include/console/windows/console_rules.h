// The Windows backend's decisions as plain functions of what the platform reported, so that what only a
// real Windows shows (an invisible desktop, a console of its own, Ctrl+C at a read, a UNC folder) is tested
// without one.
#pragma once

#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/command.h"

namespace quorvale::windows {

// The window station's "visible" flag (the platform's value, checked where the platform call is made).
constexpr unsigned long kWindowStationVisible = 0x0001;

// Whether a window (a message box, a new console) can be seen: only on a visible window station. When the
// flags cannot be read, windows are tried as before and their failure falls back to the console.
bool windowsCanBeShown(bool flagsRead, unsigned long stationFlags);

// Whether, at the end, the program waits for a key before its console window closes: when input ended at a
// read of a console that this process alone owns (its own window), so the last lines can still be read.
bool waitForKeyBeforeClosing(bool inputEnded, bool inputIsConsole, unsigned long consoleProcessCount);

// A folder given as \\server\share\...: the command interpreter cannot start in one.
bool isUncPath(std::wstring_view path);

// What "start" hands on: a program of the suite found beside the running program (programDirectory) is
// started from there; otherwise the target as written, made whole with a UNC current folder when it is a
// relative file name (the interpreter then starts in a local folder). isFile tells whether a file is there.
std::wstring startTarget(std::wstring_view target, bool suiteProgram, std::wstring_view programDirectory,
                         std::wstring_view currentDirectory, const std::function<bool(const std::wstring&)>& isFile);

// The command line for the command interpreter: the verb run with AutoRun off ("/d"), a start target
// quoted after an empty window title. Nothing for cls, title and color, which the console itself does,
// and for a target holding a quote, which cannot be quoted.
std::optional<std::wstring> interpreterLine(std::wstring_view interpreter, CommandVerb verb,
                                            std::wstring_view target = {});

// Standard input that tells Ctrl+C from end of input. When the stream below ends, interruptSeen says
// whether Ctrl+C ended the read (asked once per end); then onInterrupt runs (on Windows it ends the program)
// instead of the end being reported. onInput runs whenever the stream below gives a character
// (looked at or taken).
class InterruptibleInput : public std::streambuf {
public:
    InterruptibleInput(std::streambuf& below, std::function<bool()> interruptSeen, std::function<void()> onInterrupt,
                       std::function<void()> onInput = {});

    // End of input was reported to the reader.
    bool ended() const { return ended_; }

protected:
    int_type underflow() override;
    int_type uflow() override;
    int_type pbackfail(int_type c) override;

private:
    int_type checked(int_type c);

    std::streambuf& below_;
    std::function<bool()> interruptSeen_;
    std::function<void()> onInterrupt_;
    std::function<void()> onInput_;
    bool atEnd_ = false;  // the stream below is at its end, and it was decided to be no interrupt
    bool ended_ = false;  // an end was reported at some read
};

}  // namespace quorvale::windows
