// Terminal backend of the Console (Linux): GBK inside, UTF-8 on the terminal, commands as escape sequences.
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <istream>
#include <optional>
#include <string>
#include <thread>

#include "console/box_layout.h"
#include "console/command.h"
#include "console/paced_sleep.h"
#include "console/platform_console.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/key_input.h"
#include "console/terminal/line_editor.h"
#include "console/terminal/monotonic_clock.h"
#include "console/terminal/process_launch.h"
#include "console/terminal/start_target.h"
#include "console/terminal/terminal_box.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/terminal_text.h"

namespace quorvale {
namespace {

using namespace terminal;

constexpr std::string_view kPauseLine = "请按任意键继续. . .";

// How long to let a pipe reader (tee) catch up before drawing straight on the terminal, at most.
constexpr auto kPipeReaderPatience = std::chrono::milliseconds(300);
constexpr auto kPipeReaderStep = std::chrono::milliseconds(2);

// Where echo and message boxes go when the keys come from a terminal: stdout when it is that terminal,
// else stdin's terminal opened for writing (output to a pipe or a file); -1 when there is none.
int openScreen(bool stdinIsTerminal, bool stdoutIsTerminal) {
    if (!stdinIsTerminal) return -1;
    if (stdoutIsTerminal) return STDOUT_FILENO;
    if (const char* name = ttyname(STDIN_FILENO)) {
        const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) return fd;
    }
    const int flags = fcntl(STDIN_FILENO, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDWR ? STDIN_FILENO : -1;
}

// Output through a pipe reaches the terminal only once its reader (tee) took it: waits until the pipe
// is empty and a moment more, so what is drawn straight on the terminal comes after that text.
void letPipeReaderCatchUp() {
    struct stat info {};
    if (fstat(STDOUT_FILENO, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
    for (auto waited = std::chrono::milliseconds(0); waited < kPipeReaderPatience; waited += kPipeReaderStep) {
        int unread = 0;
        if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0) return;
        std::this_thread::sleep_for(kPipeReaderStep);
        if (unread == 0) return;
    }
}

class TerminalConsole final : public Console, private CommandActions {
public:
    TerminalConsole()
        : stdinIsTerminal_(isatty(STDIN_FILENO) == 1),
          stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1),
          screen_(openScreen(stdinIsTerminal_, stdoutIsTerminal_)),
          inputBuffer_([this](char* buffer, std::size_t size) { return readInput(buffer, size); }),
          in_(&inputBuffer_) {
        installRestorers(stdinIsTerminal_, screen_);
        // The whole run: keys typed while nobody reads are kept, unseen, until a read takes them.
        if (stdinIsTerminal_) keyboard_.emplace(ModeGuard::Mode::Keys);
    }

    ~TerminalConsole() override {
        writeAll(STDOUT_FILENO, output_.finish());
        keyboard_.reset();
        restoreTerminal();
        // A program of the suite started just before the end takes over this process and terminal.
        if (!pendingStart_.empty()) {
            replaceProcess(pendingStart_);
            writeAll(STDERR_FILENO, gbkToUtf8(cannotOpenText(startedTarget_, StartFailure::CannotRun)) + "\n");
        }
        // The terminal driver hands these last bytes on from a kernel thread that may be queued on this
        // processor; yielding lets it run now rather than after the whole exit (a millisecond or so).
        sched_yield();
    }

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void write(std::string_view gbk) override {
        if (gbk.empty()) return;
        runPendingStart();
        atLineStart_ = gbk.back() == '\n';
        const std::string shown = output_.convert(harmlessControls(gbk));
        if (shown.empty()) return;  // a lead byte held for its trail byte: nothing reached the terminal yet
        writeAll(STDOUT_FILENO, shown);
        pace_.mark();
    }

    std::istream& in() override { return in_; }

    void command(std::string_view line) override {
        runPendingStart();
        carryOut(line, *this);
        pace_.mark();
    }

    void sleep(int ms) override {
        runPendingStart();
        pace_.sleep(ms);
    }

    int box(std::string_view text, std::string_view caption, unsigned type) override {
        runPendingStart();
        const bool okCancel = (type & box::kButtonMask) == box::kOkCancel;
        if (keyboard_ && screen_ >= 0) {
            if (screen_ != STDOUT_FILENO) letPipeReaderCatchUp();
            const std::vector<std::string> lines =
                layoutBox(harmlessControls(text), harmlessControls(caption), type, terminalColumns(screen_));
            const int answer = runTerminalBox(lines, okCancel, {screen_, atLineStart_}, keys_);
            pace_.mark();
            return answer;
        }
        write(std::string(caption) + "\n" + std::string(text) + "\n");
        return okCancel ? box::kAnswerUnasked : box::kAnswerOk;
    }

    std::time_t now() override { return std::time(nullptr); }

    void hideInput(bool hidden) override { hidden_ = hidden; }

private:
    // A wait after a read counts from when the input came, not from the prompt before it.
    std::size_t readInput(char* buffer, std::size_t size) {
        runPendingStart();
        const std::size_t got = keyboard_ ? readEditedLine(buffer, size) : readSome(STDIN_FILENO, buffer, size);
        pace_.mark();
        return got;
    }

    // The line typed on the terminal, edited here: kept keys first, as if typed at this prompt.
    std::size_t readEditedLine(char* buffer, std::size_t size) {
        if (lineLeft_.empty()) {
            if (screen_ != STDOUT_FILENO) letPipeReaderCatchUp();
            LineEditor editor(hidden_);
            for (;;) {
                const LineEditor::Step step = editor.feed(keys_.next());
                if (screen_ >= 0 && !step.echo.empty()) writeAll(screen_, step.echo);
                if (step.state == LineEditor::State::InputEnded) return 0;
                if (step.state == LineEditor::State::LineDone) break;
            }
            lineLeft_ = editor.line();
            atLineStart_ = true;
        }
        const std::size_t got = std::min(size, lineLeft_.size());
        std::memcpy(buffer, lineLeft_.data(), got);
        lineLeft_.erase(0, got);
        return got;
    }

    // Escape sequences go out only to a terminal.
    void send(std::string_view sequence) {
        if (stdoutIsTerminal_) writeAll(STDOUT_FILENO, sequence);
    }

    void clearScreen() override {
        send(std::string(sequence::kCursorHome) + std::string(sequence::kClearScreen) +
             std::string(sequence::kClearScrollback));
        atLineStart_ = true;
    }

    void setTitle(const std::string& titleGbk) override {
        if (!stdoutIsTerminal_) return;
        title_ = titleGbk;
        if (noteTitlePushed()) send(sequence::kPushTitle);
        send(sequence::windowTitle(gbkToUtf8(titleGbk)));
    }

    // The new colours, and the rest of the screen erased in them so it takes the new background.
    void setColors(const ConsoleColors& consoleColors) override {
        if (!stdoutIsTerminal_) return;
        colors_ = colorSequence(consoleColors);
        noteScreenChanged();
        send(colors_ + std::string(sequence::kEraseBelow));
    }

    // One key, a kept one first; without a terminal, no wait.
    void pause() override {
        write(kPauseLine);
        if (keyboard_) keys_.next();
        write("\n");
    }

    void start(const std::string& target) override {
        if (target.empty()) return;
        StartEnvironment environment = currentStartEnvironment();
        environment.keysOnTerminal = keyboard_.has_value();
        const StartPlan plan = planStart(target, programDirectory(), environment);
        if (!plan.requiredFile.empty() &&
            !(plan.requiredExecutable ? isExecutableFile(plan.requiredFile) : fileExists(plan.requiredFile))) {
            return cannotOpen(target, StartFailure::FileMissing);
        }
        if (plan.sameTerminal) {
            // Run at the next use of the console, or in place of this process if none comes.
            pendingStart_ = plan.requiredFile;
            startedTarget_ = target;
            return;
        }
        if (plan.helper.empty()) {
            return cannotOpen(target, plan.suiteProgram ? StartFailure::NoWindow : StartFailure::NoDisplay);
        }
        if (!startDetached(plan.helper)) cannotOpen(target, StartFailure::NoOpener, plan.helper.front());
    }

    void cannotOpen(std::string_view target, StartFailure failure, std::string_view helper = {}) {
        box(cannotOpenText(target, failure, helper), kCannotOpenCaption, box::kOk | box::kIconError);
    }

    // The program started on this terminal runs now, in the foreground, with the terminal as the
    // program found it; then this program takes back its modes, title and colours.
    void runPendingStart() {
        if (pendingStart_.empty()) return;
        const std::string path = std::move(pendingStart_);
        pendingStart_.clear();
        keyboard_.reset();
        restoreTerminal();
        const bool ran = runInForeground(path);
        keyboard_.emplace(ModeGuard::Mode::Keys);
        if (!title_.empty()) setTitle(title_);
        if (!colors_.empty()) {
            noteScreenChanged();
            send(colors_);
        }
        atLineStart_ = true;
        pace_.mark();  // a wait that follows counts from the caller's return, not from before the program ran
        if (!ran) cannotOpen(startedTarget_, StartFailure::CannotRun);
    }

    const bool stdinIsTerminal_;
    const bool stdoutIsTerminal_;
    const int screen_;
    Transcoder output_{Encoding::Gbk, Encoding::Utf8};
    TranscodingInputBuffer inputBuffer_;
    std::istream in_;
    std::optional<ModeGuard> keyboard_;  // in force while stdin is a terminal
    KeyReader keys_;
    std::string lineLeft_;  // the rest of an edited line, in UTF-8, not yet handed to the stream
    bool hidden_ = false;
    bool atLineStart_ = true;
    std::string title_;          // GBK, as last set; set again after a program ran on this terminal
    std::string colors_;         // SGR sequence, as last set
    std::string pendingStart_;   // program to run in this terminal, at the next use of the console or at the end
    std::string startedTarget_;  // its target as written ("Quorvale.exe"), for a failure message
    PacedSleep pace_{monotonicClock()};  // every write, command, box and read marks where the next wait counts from
};

}  // namespace

std::unique_ptr<Console> makePlatformConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace quorvale
