// The Windows backend's decisions, free of platform calls.
#include "console/windows/console_rules.h"

#include <utility>

namespace quorvale::windows {
namespace {

bool isAddress(std::wstring_view target) { return target.find(L"://") != std::wstring_view::npos; }

// "C:\x", "C:x", "\x" and "\\server\x" name their folder; "x" and "sub\x" are relative to the current one.
bool isRelativeFile(std::wstring_view target) {
    // An empty target or an address is never relative, so decideStart keeps it as written.
    if (target.empty() || isAddress(target)) return false;
    if (target.front() == L'\\' || target.front() == L'/') return false;
    return !(target.size() >= 2 && target[1] == L':');
}

// A backslash is added only when the folder does not already end in a slash: "C:\dir" and "a.exe"
// give "C:\dir\a.exe", "C:\" gives "C:\a.exe", and an empty folder gives the name alone.
std::wstring joined(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + std::wstring(name);
}

}  // namespace

// Flags that could not be read count as visible, so a window is still tried.
bool windowsCanBeShown(bool flagsRead, unsigned long stationFlags) {
    return !flagsRead || (stationFlags & kWindowStationVisible) != 0;
}

// All three must hold; a count of 1 means no other process shares this console.
bool waitForKeyBeforeClosing(bool inputEnded, bool inputIsConsole, unsigned long consoleProcessCount) {
    return inputEnded && inputIsConsole && consoleProcessCount == 1;
}

// Longer than two, so "\\" alone is not one; either slash counts in each place, e.g. "/\server".
bool isUncPath(std::wstring_view path) {
    return path.size() > 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

StartDecision decideStart(std::wstring_view target, bool suiteProgram, const StartSurroundings& surroundings) {
    StartDecision decision;
    if (suiteProgram) {
        // The program's folder comes first, so a sibling beside the program wins over a file of
        // the same name in the current folder; an empty folder is skipped.
        for (const std::wstring_view folder : {surroundings.programDirectory, surroundings.currentDirectory}) {
            if (folder.empty()) continue;
            std::wstring path = joined(folder, target);
            if (!surroundings.isFile(path)) continue;
            decision.way = surroundings.windowsShown ? StartWay::NewConsole : StartWay::ThisConsole;
            // Only the quoted path, with no arguments after it.
            decision.commandLine = L"\"" + path + L"\"";
            decision.file = std::move(path);
            return decision;
        }
        // Neither folder has it: the way stays Refused.
        decision.failure = StartFailure::FileMissing;
        return decision;
    }
    // Only a relative document is made whole, and only when the current folder is known; an
    // absolute path or an address stays as written.
    decision.file = isRelativeFile(target) && !surroundings.currentDirectory.empty()
                        ? joined(surroundings.currentDirectory, target)
                        : std::wstring(target);
    // An address is not checked for a file; a missing file is reported before windows are looked
    // at, even where none can be seen.
    if (!isAddress(target) && !surroundings.isFile(decision.file)) {
        decision.failure = StartFailure::FileMissing;
    } else if (!surroundings.windowsShown) {
        decision.failure = StartFailure::NotHere;
    } else {
        decision.way = StartWay::ShellOpen;
    }
    return decision;
}

// Any error other than these three, 0 included, is CannotRun.
StartFailure startFailureOf(unsigned long error) {
    switch (error) {
    case kErrorFileNotFound:
    case kErrorPathNotFound:
        return StartFailure::FileMissing;
    case kErrorNoAssociation:
        return StartFailure::NoOpener;
    default:
        return StartFailure::CannotRun;
    }
}

std::wstring pauseLine(std::wstring_view interpreter) {
    return L"\"" + std::wstring(interpreter) + L"\" /d /v:off /c pause";
}

std::string withCrLf(std::string_view gbk) {
    std::string bytes;
    bytes.reserve(gbk.size() + gbk.size() / 16);
    for (const char c : gbk) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool readerWentAway(unsigned long error) {
    return error == kErrorBrokenPipe || error == kErrorNoData || error == kErrorPipeNotConnected;
}

InterruptibleInput::InterruptibleInput(std::streambuf& below, std::function<bool()> interruptSeen,
                                       std::function<void()> onInterrupt, std::function<void()> onInput)
    : below_(below),
      interruptSeen_(std::move(interruptSeen)),
      onInterrupt_(std::move(onInterrupt)),
      onInput_(std::move(onInput)) {}

// Peeking (sgetc) and taking (sbumpc) both pass through checked, so either can notice the end.
InterruptibleInput::int_type InterruptibleInput::underflow() { return checked(below_.sgetc()); }

InterruptibleInput::int_type InterruptibleInput::uflow() { return checked(below_.sbumpc()); }

// A put-back is handed to the stream below: end-of-file steps back one, any other character is put
// back there.
InterruptibleInput::int_type InterruptibleInput::pbackfail(int_type c) {
    return traits_type::eq_int_type(c, traits_type::eof()) ? below_.sungetc()
                                                           : below_.sputbackc(traits_type::to_char_type(c));
}

InterruptibleInput::int_type InterruptibleInput::checked(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        // A character clears atEnd_, so the next end is decided afresh.
        atEnd_ = false;
        if (onInput_) onInput_();
        return c;
    }
    // Each end is decided once: a reader asks again and again at the end, and the answer may take a wait.
    if (!atEnd_) {
        // Where onInterrupt returns, the end is still recorded and reported like any other.
        if (interruptSeen_()) onInterrupt_();
        atEnd_ = true;
        // ended_ stays set even after more input clears atEnd_.
        ended_ = true;
    }
    return c;
}

}  // namespace quorvale::windows
