// The Windows backend's decisions as plain functions of what the platform reported, so that what only a
// real Windows shows (an invisible desktop, a console of its own, Ctrl+C at a read, a UNC folder) is tested
// without one.
#pragma once

#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/cannot_open.h"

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

// How "start" opens its target. Nothing goes through the command interpreter, so every character of a
// path or an address (%, !, ^, &) stays as written.
enum class StartWay {
    NewConsole,   // a program of the suite, started in a console window of its own; not awaited
    ThisConsole,  // a program of the suite, run in this console and awaited: no window could be seen
    ShellOpen,    // a document or an address, handed to the shell's own open; not awaited
    Refused,      // not started: failure says why
};

struct StartDecision {
    StartWay way = StartWay::Refused;
    std::wstring file;         // the program's or the document's whole path, or the address as written
    std::wstring commandLine;  // a program of the suite: its command line, the path quoted
    StartFailure failure = StartFailure::FileMissing;  // Refused only
};

// What "start" has around it: the running program's folder (where its siblings are), the current folder,
// whether windows can be seen (windowsCanBeShown), and whether a file is there.
struct StartSurroundings {
    std::wstring_view programDirectory;
    std::wstring_view currentDirectory;
    bool windowsShown = true;
    std::function<bool(const std::wstring&)> isFile;
};

// A program of the suite is started from beside the running program, else from the current folder, in a
// new console window where windows can be seen, else in this console. A document (made whole with the
// current folder) or an address goes to the shell's open, and only where windows can be seen: elsewhere
// nobody could see the program that opens it, nor answer a question it asks.
StartDecision decideStart(std::wstring_view target, bool suiteProgram, const StartSurroundings& surroundings);

// The platform's errors that a failed start is told by (checked against the platform where it is called).
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorPathNotFound = 3;
constexpr unsigned long kErrorNoAssociation = 1155;

// Why a start that the platform refused with this error failed.
StartFailure startFailureOf(unsigned long error);

// The command line that has the command interpreter show its press-a-key prompt and wait for a key: AutoRun
// off ("/d"), delayed expansion off ("/v:off") whatever the user's settings say.
std::wstring pauseLine(std::wstring_view interpreter);

// The bytes a pipe or a file gets for GBK text: each line feed as CR LF, as the C runtime's text mode writes
// them (a GBK trail byte is never a line feed).
std::string withCrLf(std::string_view gbk);

// The platform's errors of a write whose reader went away (a closed pipe), told from the other failures:
// the pipe ended, being closed, or with nobody at its other end (as wine reports a closed Unix pipe).
constexpr unsigned long kErrorBrokenPipe = 109;
constexpr unsigned long kErrorNoData = 232;
constexpr unsigned long kErrorPipeNotConnected = 233;

// Whether the write failed because its reader went away: the end is then as quiet as a closed pipe's on
// Linux. Any other failure (a full disk, a device error) is named on stderr.
bool readerWentAway(unsigned long error);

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
