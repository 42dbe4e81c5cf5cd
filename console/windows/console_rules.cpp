// The Windows backend's decisions, free of platform calls.
#include "console/windows/console_rules.h"

#include <utility>

namespace quorvale::windows {
namespace {

bool isAddress(std::wstring_view target) { return target.find(L"://") != std::wstring_view::npos; }

// "C:\x", "C:x", "\x" and "\\server\x" name their folder; "x" and "sub\x" are relative to the current one.
bool isRelativeFile(std::wstring_view target) {
    if (target.empty() || isAddress(target)) return false;
    if (target.front() == L'\\' || target.front() == L'/') return false;
    return !(target.size() >= 2 && target[1] == L':');
}

std::wstring joined(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + std::wstring(name);
}

}  // namespace

bool windowsCanBeShown(bool flagsRead, unsigned long stationFlags) {
    return !flagsRead || (stationFlags & kWindowStationVisible) != 0;
}

bool waitForKeyBeforeClosing(bool inputEnded, bool inputIsConsole, unsigned long consoleProcessCount) {
    return inputEnded && inputIsConsole && consoleProcessCount == 1;
}

bool isUncPath(std::wstring_view path) {
    return path.size() > 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

std::wstring startTarget(std::wstring_view target, bool suiteProgram, std::wstring_view programDirectory,
                         std::wstring_view currentDirectory, const std::function<bool(const std::wstring&)>& isFile) {
    if (suiteProgram && !programDirectory.empty()) {
        std::wstring beside = joined(programDirectory, target);
        if (isFile(beside)) return beside;
    }
    if (isUncPath(currentDirectory) && isRelativeFile(target)) return joined(currentDirectory, target);
    return std::wstring(target);
}

std::optional<std::wstring> interpreterLine(std::wstring_view interpreter, CommandVerb verb, std::wstring_view target) {
    std::wstring line = L"\"" + std::wstring(interpreter) + L"\" /d /c ";
    switch (verb) {
    case CommandVerb::Pause:
        return line + L"pause";
    case CommandVerb::Start:
        if (target.empty() || target.find(L'"') != std::wstring_view::npos) return std::nullopt;
        return line + L"start \"\" \"" + std::wstring(target) + L"\"";
    case CommandVerb::Cls:
    case CommandVerb::Title:
    case CommandVerb::Color:
        break;
    }
    return std::nullopt;
}

InterruptibleInput::InterruptibleInput(std::streambuf& below, std::function<bool()> interruptSeen,
                                       std::function<void()> onInterrupt, std::function<void()> onInput)
    : below_(below),
      interruptSeen_(std::move(interruptSeen)),
      onInterrupt_(std::move(onInterrupt)),
      onInput_(std::move(onInput)) {}

InterruptibleInput::int_type InterruptibleInput::underflow() { return checked(below_.sgetc()); }

InterruptibleInput::int_type InterruptibleInput::uflow() { return checked(below_.sbumpc()); }

InterruptibleInput::int_type InterruptibleInput::pbackfail(int_type c) {
    return traits_type::eq_int_type(c, traits_type::eof()) ? below_.sungetc()
                                                           : below_.sputbackc(traits_type::to_char_type(c));
}

InterruptibleInput::int_type InterruptibleInput::checked(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        atEnd_ = false;
        if (onInput_) onInput_();
        return c;
    }
    // Each end is decided once: a reader asks again and again at the end, and the answer may take a wait.
    if (!atEnd_) {
        if (interruptSeen_()) onInterrupt_();
        atEnd_ = true;
        ended_ = true;
    }
    return c;
}

}  // namespace quorvale::windows
