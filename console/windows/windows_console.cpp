// Windows console backend: text to the console as UTF-16 (GBK bytes unchanged to a pipe or a file, and to the
// console or stderr once stdout is lost); cls, title and color through the console itself, pause through the
// command interpreter with AutoRun off, start without it; waits paced on a high-resolution timer; message
// boxes through the wide call or, where no window can be seen, drawn in the console.
#include <windows.h>
// after windows.h, which they need
#include <objbase.h>
#include <shellapi.h>
#include <timeapi.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/cannot_open.h"
#include "console/command.h"
#include "console/paced_sleep.h"
#include "console/platform_console.h"
#include "console/windows/console_box.h"
#include "console/windows/console_output.h"
#include "console/windows/console_rules.h"
#include "console/windows/wide_text.h"

// Older MinGW headers lack the high-resolution timer flag (Windows 10 1803 and later take it).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace quorvale {
namespace {

using namespace windows;

// The box values of the Console interface are the platform's own, so they pass through unchanged.
static_assert(box::kOk == MB_OK && box::kOkCancel == MB_OKCANCEL);
static_assert(box::kIconError == MB_ICONERROR && box::kIconQuestion == MB_ICONQUESTION &&
              box::kIconInformation == MB_ICONINFORMATION);
static_assert(box::kButtonMask == MB_TYPEMASK && box::kIconMask == MB_ICONMASK);
static_assert(box::kAnswerOk == IDOK && box::kAnswerCancel == IDCANCEL);
static_assert(kWindowStationVisible == WSF_VISIBLE);
static_assert(kErrorBrokenPipe == ERROR_BROKEN_PIPE && kErrorNoData == ERROR_NO_DATA &&
              kErrorPipeNotConnected == ERROR_PIPE_NOT_CONNECTED);
static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND && kErrorPathNotFound == ERROR_PATH_NOT_FOUND &&
              kErrorNoAssociation == ERROR_NO_ASSOCIATION);

// How long a read that came back empty from the console waits for the Ctrl+C handler, which the system
// runs on a thread of its own a moment after the read returned.
constexpr DWORD kInterruptArrivalMs = 250;

// The console settings this backend changes, as they were before. They are put back when the
// program ends, and also on Ctrl+C or when the window is closed (from the control-handler thread).
struct SavedConsole {
    UINT inputCodePage = 0;  // 0: there was no console to change
    UINT outputCodePage = 0;
    std::atomic<DWORD> inputMode{0};
    std::atomic<bool> echoHidden{false};
    HANDLE interrupted = nullptr;  // event set by Ctrl+C or Ctrl+Break
};
SavedConsole saved;

void restoreConsole() {
    if (saved.echoHidden.load()) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved.inputMode.load());
    }
    if (saved.inputCodePage != 0) {
        SetConsoleCP(saved.inputCodePage);
    }
    if (saved.outputCodePage != 0) {
        SetConsoleOutputCP(saved.outputCodePage);
    }
}

BOOL WINAPI restoreOnControlEvent(DWORD event) {
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && saved.interrupted != nullptr) {
        SetEvent(saved.interrupted);
    }
    restoreConsole();
    return FALSE;  // the default handler then ends the program as usual
}

// A read came back empty: Ctrl+C, if the handler says so (from a console it may still be on its way).
bool interruptSeen(bool inputIsConsole) {
    if (saved.interrupted == nullptr) return false;
    return WaitForSingleObject(saved.interrupted, inputIsConsole ? kInterruptArrivalMs : 0) == WAIT_OBJECT_0;
}

// Ends the program as Ctrl+C does anywhere else: console put back, nothing more written.
[[noreturn]] void endByInterrupt() {
    restoreConsole();
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

bool windowStationVisible() {
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    const bool read =
        GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &needed) != 0;
    return windowsCanBeShown(read, flags.dwFlags);
}

unsigned long consoleProcessCount() {
    DWORD processes[4] = {};
    return GetConsoleProcessList(processes, 4);
}

// A path the platform gives through a call that fills a buffer of the given size and returns the length.
template <typename Call>
std::wstring platformPath(Call call) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring programDirectory() {
    std::wstring path =
        platformPath([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring currentDirectory() {
    return platformPath([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

std::wstring systemDirectory() {
    return platformPath([](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); });
}

std::wstring commandInterpreter() {
    std::wstring comSpec =
        platformPath([](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(L"ComSpec", buffer, size); });
    return comSpec.empty() ? systemDirectory() + L"\\cmd.exe" : comSpec;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The system's own words for an error (GBK), without the line end they come with.
std::string systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length != 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return message.empty() ? "错误 " + std::to_string(error) : gbkFromWide(message);
}

// Runs a program in this console with this program's standard handles and waits for it to end. Code
// pages it changed are put back. False when it could not be started.
bool runAwaited(const std::wstring& application, std::wstring commandLine, const wchar_t* folder) {
    const UINT inputCodePage = GetConsoleCP();
    const UINT outputCodePage = GetConsoleOutputCP();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder, &startup,
                        &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (inputCodePage != 0 && GetConsoleCP() != inputCodePage) SetConsoleCP(inputCodePage);
    if (outputCodePage != 0 && GetConsoleOutputCP() != outputCodePage) SetConsoleOutputCP(outputCodePage);
    return true;
}

// Starts a program in a console window of its own, not awaited. The platform's error, or 0 once started.
DWORD startInNewConsole(const std::wstring& application, std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &process)) {
        return GetLastError();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

// Hands a document or an address to the shell's open, as a double click would, not awaited. The shell
// asks nothing and shows no error of its own: a failure comes back as the platform's error (0 once opened).
DWORD openWithShell(const std::wstring& file) {
    // Some of the shell's handlers are reached through COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Done before the call returns, since the program may end right after it.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    const DWORD error = ShellExecuteExW(&info) ? 0 : GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    return error;
}

// The performance counter, slept on with a high-resolution waitable timer (or, where the system has none,
// a plain one with the timer period raised to 1 ms while the program runs) and the last 2 ms spun.
class PreciseClock : public PaceClock {
public:
    PreciseClock() {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        ticksPerSecond_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (timer_ == nullptr) {
            periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
            timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    ~PreciseClock() override {
        if (timer_ != nullptr) CloseHandle(timer_);
        if (periodRaised_) timeEndPeriod(1);
    }
    PreciseClock(const PreciseClock&) = delete;
    PreciseClock& operator=(const PreciseClock&) = delete;

    std::int64_t nowNs() override {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        const std::int64_t ticks = counter.QuadPart;
        return ticks / ticksPerSecond_ * kNsPerSecond + ticks % ticksPerSecond_ * kNsPerSecond / ticksPerSecond_;
    }

    void sleepUntilNs(std::int64_t deadlineNs) override {
        const std::int64_t sleepNs = deadlineNs - nowNs() - kSpinNs;
        if (sleepNs > 0) {
            LARGE_INTEGER due{};
            due.QuadPart = -(sleepNs / 100);  // relative, in 100 ns units
            if (timer_ != nullptr && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
                WaitForSingleObject(timer_, INFINITE);
            } else {
                Sleep(static_cast<DWORD>(sleepNs / 1000000));
            }
        }
        while (nowNs() < deadlineNs) {
        }
    }

private:
    static constexpr std::int64_t kNsPerSecond = 1000000000;
    // A timer wakes up to a millisecond late here and there; the rest of the wait is spun so none is.
    static constexpr std::int64_t kSpinNs = 2000000;

    std::int64_t ticksPerSecond_ = 1;
    HANDLE timer_ = nullptr;
    bool periodRaised_ = false;
};

// "写入失败" and the system's reason, for a program whose output could not be written.
constexpr std::string_view kWriteFailed = "写入失败";

// A lost stdout ends the program with status 1: quietly when its reader went away (as a closed pipe ends a
// program on Linux), else with a line on stderr that names the failure in the system's words.
class EndAfterLostOutput final : public FinalStep {
public:
    explicit EndAfterLostOutput(DWORD error) : error_(error) {}

    int run(const char* programName, int) override {
        if (!readerWentAway(error_)) {
            writeToStderr(std::string(programName) + ": " + std::string(kWriteFailed) + ": " + systemMessage(error_));
        }
        return 1;
    }

private:
    DWORD error_;
};

class WindowsConsole : public PlatformConsole, private CommandActions {
public:
    explicit WindowsConsole(SuitePrograms suitePrograms)
        : suitePrograms_(std::move(suitePrograms)),
          inputIsConsole_(isConsole(STD_INPUT_HANDLE)),
          windowsShown_(windowStationVisible()),
          input_(
              *std::cin.rdbuf(), [this] { return interruptSeen(inputIsConsole_); }, [] { endByInterrupt(); },
              [this] { pace_.mark(); }),
          in_(&input_) {
        saved.inputCodePage = GetConsoleCP();
        saved.outputCodePage = GetConsoleOutputCP();
        if (saved.inputCodePage != 0) {
            SetConsoleCP(kGbkCodePage);
        }
        if (saved.outputCodePage != 0) {
            SetConsoleOutputCP(kGbkCodePage);
        }
        saved.interrupted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(restoreOnControlEvent, TRUE);
    }

    ~WindowsConsole() override {
        output_.finish();
        // In a window of its own the last lines would vanish with it at once: they stay until a key.
        if (waitForKeyBeforeClosing(input_.ended(), inputIsConsole_, consoleProcessCount())) {
            runPause();
        }
        restoreConsole();
        SetConsoleCtrlHandler(restoreOnControlEvent, FALSE);
    }

    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    std::unique_ptr<FinalStep> takeFinalStep() override {
        if (output_.lostBy() == 0) return nullptr;
        return std::make_unique<EndAfterLostOutput>(output_.lostBy());
    }

    // A console gets UTF-16, so the text shows right whatever the ANSI code page and the C runtime's
    // narrow output do with it; a pipe or a file gets the GBK bytes.
    void write(std::string_view gbk) override {
        send(gbk);
        pace_.mark();
        reportLostOutput();
    }

    std::istream& in() override { return in_; }

    void command(std::string_view line) override {
        carryOut(line, *this);
        pace_.mark();
        reportLostOutput();
    }

    void sleep(int ms) override { pace_.sleep(ms); }

    int box(std::string_view text, std::string_view caption, unsigned type) override {
        const int answer = showBox(text, caption, type);
        pace_.mark();
        return answer;
    }

    std::time_t now() override { return std::time(nullptr); }

    // Only a console has echo to turn off; with input from a pipe or a file this does nothing.
    void hideInput(bool hidden) override {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        if (hidden) {
            DWORD mode = 0;
            if (saved.echoHidden.load() || !GetConsoleMode(input, &mode)) {
                return;
            }
            saved.inputMode.store(mode);
            saved.echoHidden.store(true);
            SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        } else if (saved.echoHidden.exchange(false)) {
            SetConsoleMode(input, saved.inputMode.load());
            // The Enter that ended the hidden line was not echoed either: move on to a new line for it.
            send("\n");
        }
    }

private:
    // Text for stdout (or what stands in for it once stdout is lost).
    void send(std::string_view gbk) {
        if (!output_.deliver(gbk)) lostOutputToReport_ = true;
    }

    // The page learns of a lost stdout at its next write or command: the Shell then writes its code line,
    // which reaches the console or stderr instead.
    void reportLostOutput() {
        if (!lostOutputToReport_) return;
        lostOutputToReport_ = false;
        throw OutputGone{};
    }

    int showBox(std::string_view text, std::string_view caption, unsigned type) {
        if (windowsShown_) {
            const std::wstring wideText = wideFromGbk(text);
            const std::wstring wideCaption = wideFromGbk(caption);
            // In front: the keys would otherwise go on to the console while the box waits behind it.
            const int answer = MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), type | MB_SETFOREGROUND);
            if (answer > 0) return answer == IDOK ? box::kAnswerOk : box::kAnswerCancel;
        }
        // No window can be seen, or none could be shown (the call answers 0, or -1 under wine): the box is
        // drawn in the console and answered there, or, with no console to ask either, written as lines, an
        // OK/Cancel box then answering that nobody could be asked.
        if (const std::optional<int> consoleAnswer = runConsoleBox(text, caption, type)) return *consoleAnswer;
        write(std::string(caption) + "\n" + std::string(text) + "\n");
        return (type & box::kButtonMask) == box::kOkCancel ? box::kAnswerUnasked : box::kAnswerOk;
    }

    void pause() override { runPause(); }

    void setTitle(const std::string& titleGbk) override {
        title_ = titleGbk;
        SetConsoleTitleW(wideFromGbk(titleGbk).c_str());
    }

    // The whole screen buffer blanked in its current colours and the cursor home, as the interpreter's cls
    // does; a pipe or a file gets the form feed the interpreter writes there.
    void clearScreen() override {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        const HANDLE screen = output_.stdoutHandle();
        if (!output_.stdoutIsConsole() || !GetConsoleScreenBufferInfo(screen, &info)) {
            send("\f");
            return;
        }
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD done = 0;
        FillConsoleOutputCharacterW(screen, L' ', cells, COORD{0, 0}, &done);
        FillConsoleOutputAttribute(screen, info.wAttributes, cells, COORD{0, 0}, &done);
        SetConsoleCursorPosition(screen, COORD{0, 0});
    }

    // The colours of the whole screen buffer and of the text to come, as the interpreter's color sets them.
    void setColors(const ConsoleColors& colors) override {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        const HANDLE screen = output_.stdoutHandle();
        if (!output_.stdoutIsConsole() || !GetConsoleScreenBufferInfo(screen, &info)) return;
        colors_ = colors;
        const auto attribute = static_cast<WORD>(((colors.background & 15) << 4) | (colors.text & 15));
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD done = 0;
        FillConsoleOutputAttribute(screen, attribute, cells, COORD{0, 0}, &done);
        SetConsoleTextAttribute(screen, attribute);
    }

    void start(const std::string& targetGbk) override {
        const std::wstring programFolder = programDirectory();
        const std::wstring currentFolder = currentDirectory();
        const StartDecision decision = decideStart(wideFromGbk(targetGbk), isSuiteProgram(targetGbk, suitePrograms_),
                                                   {programFolder, currentFolder, windowsShown_, isFile});
        switch (decision.way) {
        case StartWay::NewConsole:
            if (const DWORD error = startInNewConsole(decision.file, decision.commandLine)) {
                cannotStart(targetGbk, error);
            }
            return;
        case StartWay::ThisConsole:
            if (!runAwaited(decision.file, decision.commandLine, nullptr))
                return cannotStart(targetGbk, GetLastError());
            // Back from the program: this program's title and colours again.
            if (!title_.empty()) setTitle(title_);
            if (colors_) setColors(*colors_);
            return;
        case StartWay::ShellOpen:
            if (const DWORD error = openWithShell(decision.file)) cannotStart(targetGbk, error);
            return;
        case StartWay::Refused:
            break;
        }
        box(cannotOpenText(targetGbk, decision.failure), kCannotOpenCaption, box::kOk | box::kIconError);
    }

    // The box says why, in the system's words too when the reason is none of those the box names itself.
    void cannotStart(const std::string& targetGbk, DWORD error) {
        const StartFailure failure = startFailureOf(error);
        std::string text = cannotOpenText(targetGbk, failure);
        if (failure == StartFailure::CannotRun) text += "\n" + systemMessage(error);
        box(text, kCannotOpenCaption, box::kOk | box::kIconError);
    }

    // The interpreter started in a local folder, since it cannot start in a UNC one.
    void runPause() {
        const std::wstring interpreter = commandInterpreter();
        const std::wstring local = isUncPath(currentDirectory()) ? systemDirectory() : std::wstring();
        runAwaited(interpreter, pauseLine(interpreter), local.empty() ? nullptr : local.c_str());
    }

    const SuitePrograms suitePrograms_;  // what "start" runs from beside this program
    OutputRouter output_;
    bool lostOutputToReport_ = false;  // stdout was lost by a write whose caller has not been told yet
    bool inputIsConsole_;
    bool windowsShown_;  // the window station is visible: message boxes and new console windows can be seen
    std::string title_;  // GBK, as last set; set again after a program ran in this console
    std::optional<ConsoleColors> colors_;  // as last set
    PreciseClock clock_;
    PacedSleep pace_{clock_};  // every write, command, box and read marks where the next wait counts from
    InterruptibleInput input_;
    std::istream in_;
};

}  // namespace

std::unique_ptr<PlatformConsole> makePlatformConsole(const SuitePrograms& suitePrograms) {
    return std::make_unique<WindowsConsole>(suitePrograms);
}

}  // namespace quorvale
