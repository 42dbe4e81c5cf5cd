// Terminal backend of the Console (Linux): GBK inside, UTF-8 on the terminal, commands as escape sequences.
#include <sched.h>
#include <unistd.h>

#include <ctime>
#include <istream>
#include <optional>
#include <string>

#include "console/platform_console.h"
#include "console/terminal/box_layout.h"
#include "console/terminal/command_line.h"
#include "console/terminal/console_colors.h"
#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/key_input.h"
#include "console/terminal/paced_sleep.h"
#include "console/terminal/process_launch.h"
#include "console/terminal/start_target.h"
#include "console/terminal/terminal_box.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale {
namespace {

using namespace terminal;

constexpr std::string_view kPauseLine = "请按任意键继续. . .";

class TerminalConsole final : public Console {
public:
    TerminalConsole()
        : stdinIsTerminal_(isatty(STDIN_FILENO) == 1),
          stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1),
          inputBuffer_([this](char* buffer, std::size_t size) { return readInput(buffer, size); }),
          in_(&inputBuffer_) {
        installRestorers(stdinIsTerminal_, stdoutIsTerminal_);
    }

    ~TerminalConsole() override {
        writeAll(STDOUT_FILENO, output_.finish());
        hidden_.reset();
        restoreTerminal();
        // The terminal driver hands these last bytes on from a kernel thread that may be queued on this
        // processor; yielding lets it run now rather than after the whole exit (a millisecond or so).
        sched_yield();
    }

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void write(std::string_view gbk) override {
        if (gbk.empty()) return;
        atLineStart_ = gbk.back() == '\n';
        const std::string shown = output_.convert(gbk);
        if (shown.empty()) return;  // a lead byte held for its trail byte: nothing reached the terminal yet
        writeAll(STDOUT_FILENO, shown);
        pace_.mark();
    }

    std::istream& in() override { return in_; }

    void command(std::string_view line) override {
        const CommandLine command = splitCommand(line);
        if (command.verb == "cls") {
            clearScreen();
        } else if (command.verb == "title") {
            setTitle(command.argument);
        } else if (command.verb == "color") {
            setColors(command.argument);
        } else if (command.verb == "pause") {
            pause();
        } else if (command.verb == "start") {
            start(command.argument);
        }
        pace_.mark();
    }

    void sleep(int ms) override { pace_.sleep(ms); }

    int box(std::string_view text, std::string_view caption, unsigned type) override {
        const bool okCancel = (type & box::kButtonMask) == box::kOkCancel;
        if (stdinIsTerminal_ && stdoutIsTerminal_) {
            const int answer =
                runTerminalBox(layoutBox(text, caption, type, terminalColumns()), okCancel, atLineStart_);
            pace_.mark();
            return answer;
        }
        write(std::string(caption) + "\n" + std::string(text) + "\n");
        return okCancel ? box::kAnswerCancel : box::kAnswerOk;
    }

    std::time_t now() override { return std::time(nullptr); }

    void hideInput(bool hidden) override {
        if (hidden) {
            if (!stdinIsTerminal_ || hidden_) return;
            hidden_.emplace(ModeGuard::Mode::NoEcho);
            deliveriesWhenHidden_ = inputBuffer_.deliveries();
            return;
        }
        if (!hidden_) return;
        hidden_.reset();
        // The Enter that ended the hidden line was not echoed either: move on to a new line for it.
        if (inputBuffer_.deliveries() != deliveriesWhenHidden_) write("\n");
    }

private:
    // A wait after a read counts from when the input came, not from the prompt before it.
    std::size_t readInput(char* buffer, std::size_t size) {
        const std::size_t got = readSome(STDIN_FILENO, buffer, size);
        pace_.mark();
        return got;
    }

    // Escape sequences go out only to a terminal.
    void send(std::string_view sequence) {
        if (stdoutIsTerminal_) writeAll(STDOUT_FILENO, sequence);
    }

    void clearScreen() {
        send(std::string(sequence::kCursorHome) + std::string(sequence::kClearScreen) +
             std::string(sequence::kClearScrollback));
        atLineStart_ = true;
    }

    void setTitle(std::string_view titleGbk) {
        if (!stdoutIsTerminal_) return;
        if (noteTitlePushed()) send(sequence::kPushTitle);
        send(sequence::windowTitle(gbkToUtf8(titleGbk)));
    }

    // The new colours, and the rest of the screen erased in them so it takes the new background.
    void setColors(std::string_view argument) {
        if (!stdoutIsTerminal_) return;
        const std::optional<std::string> colors = colorSequence(argument);
        if (!colors) return;
        noteScreenChanged();
        send(*colors + std::string(sequence::kEraseBelow));
    }

    // One key taken from the terminal itself, not from the input line; without a terminal, no wait.
    void pause() {
        write(kPauseLine);
        if (stdinIsTerminal_) RawKeyReader().next();
        write("\n");
    }

    void start(std::string_view target) {
        if (target.empty()) return;
        const StartPlan plan = planStart(target, programDirectory(), currentStartEnvironment());
        bool started = !plan.helper.empty();
        if (started && !plan.requiredFile.empty()) {
            started = plan.requiredExecutable ? isExecutableFile(plan.requiredFile) : fileExists(plan.requiredFile);
        }
        if (started) started = startDetached(plan.helper);
        if (!started) write(cannotOpenLine(target));
    }

    const bool stdinIsTerminal_;
    const bool stdoutIsTerminal_;
    Transcoder output_{Encoding::Gbk, Encoding::Utf8};
    TranscodingInputBuffer inputBuffer_;
    std::istream in_;
    std::optional<ModeGuard> hidden_;
    std::size_t deliveriesWhenHidden_ = 0;
    bool atLineStart_ = true;
    PacedSleep pace_;  // every write, command, box and read marks where the next wait counts from
};

}  // namespace

std::unique_ptr<Console> makePlatformConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace quorvale
