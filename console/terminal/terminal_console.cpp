// Terminal backend of the Console (Linux): a page's one door to the terminal. It composes where output goes
// (OutputRouter), what the screen holds (ScreenState) and starting programs (ProgramStarter), and reads keys.
#include <langinfo.h>
#include <sched.h>
#include <unistd.h>

#include <clocale>
#include <ctime>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <utility>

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
#include "console/terminal/program_start.h"
#include "console/terminal/screen_state.h"
#include "console/terminal/standard_descriptors.h"
#include "console/terminal/terminal_box.h"
#include "console/terminal/terminal_edge.h"
#include "console/terminal/terminal_events.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/terminal_settings.h"
#include "console/terminal/terminal_text.h"

namespace quorvale {
namespace {

using namespace terminal;

constexpr std::string_view kPauseLine = "请按任意键继续. . .";

// The codeset of the user's locale (LC_ALL, LC_CTYPE, LANG); the program's own locale is left as it was.
std::string localeCodeset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::string codeset;
    if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    return codeset;
}

// The keys of stdin's terminal and the screen their echo goes to, for the lines typed there.
class TypingTerminal final : public LineTerminal {
public:
    TypingTerminal(KeyReader& keys, OutputRouter& output) : keys_(keys), output_(output) {}

    Key nextKey() override { return keys_.next(); }
    int columns() override { return size().columns; }
    int rows() override { return size().rows; }
    EditingKeys editingKeys() override { return terminalEditingKeys(STDIN_FILENO); }
    void show(std::string_view utf8) override { output_.show(utf8); }
    bool takesEscapes() override { return output_.escapesAllowed(); }
    void setRedraw(EventRedraw redraw) override { keys_.setRedraw(std::move(redraw)); }

private:
    TerminalSize size() const { return output_.screen() >= 0 ? terminalSize(output_.screen()) : TerminalSize{}; }

    KeyReader& keys_;
    OutputRouter& output_;
};

class TerminalConsole final : public PlatformConsole, private CommandActions, private StartHost {
public:
    explicit TerminalConsole(const SuitePrograms& suitePrograms)
        : stdinIsTerminal_(isatty(STDIN_FILENO) == 1),
          edge_(encodingOfCodeset(localeCodeset()), stdinIsTerminal_ ? STDIN_FILENO : -1),
          output_(edge_, stdinIsTerminal_),
          // Typed lines come from the line editor in UTF-8; piped input is in the charset outside.
          inputBuffer_([this](char* buffer, std::size_t size) { return readInput(buffer, size); },
                       stdinIsTerminal_ ? Encoding::Utf8 : edge_.charset()),
          in_(&inputBuffer_),
          starter_(*this, stdinIsTerminal_, suitePrograms) {
        installRestorers(stdinIsTerminal_, output_.sequenceScreen());
        installTerminalEvents();
        const std::string typedAhead = takeTypedAhead();
        // The whole run: keys typed while nobody reads are kept, unseen, until a read takes them; first
        // those the program before this one handed on.
        if (stdinIsTerminal_) {
            keyboard_.emplace();
            keys_.keep(typedAhead);
        }
    }

    ~TerminalConsole() override {
        // A lead byte left without its trail byte shows as "?". The end is decided by now: a refusal here
        // has nothing left to change.
        static_cast<void>(output_.deliver(fromPage_.finish()));
        keyboard_.reset();
        restoreTerminal();
        // The terminal driver hands these last bytes on from a kernel thread that may be queued on this
        // processor; yielding lets it run now rather than after the whole exit (a millisecond or so).
        sched_yield();
    }

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // The output lost: the end that says so. Else a program of the suite started just before the end takes
    // this process and terminal over, with the keys kept for it.
    std::unique_ptr<FinalStep> takeFinalStep() override {
        if (std::unique_ptr<FinalStep> end = output_.endForLostOutput()) return end;
        if (!starter_.hasPending()) return nullptr;
        return starter_.takeHandover(keys_.takeKept(), output_.copySequenceScreen(), edge_);
    }

    void write(std::string_view gbk) override {
        if (gbk.empty()) return;
        beginUse();
        // Empty while a lead byte is held for its trail byte: nothing reaches the terminal yet.
        const std::string shown = fromPage_.convert(harmlessControls(gbk));
        screen_.noteWritten(shown, gbk.back() == '\n');
        if (shown.empty()) return;
        if (!output_.deliver(shown)) throw OutputGone{};
        pace_.mark();
    }

    std::istream& in() override { return in_; }

    void command(std::string_view line) override {
        beginUse();
        carryOut(line, *this);
        pace_.mark();
    }

    void sleep(int ms) override {
        beginUse();
        pace_.sleep(ms);
    }

    int box(std::string_view text, std::string_view caption, unsigned type) override {
        beginUse();
        const bool okCancel = (type & box::kButtonMask) == box::kOkCancel;
        const int screen = output_.screen();
        if (keyboard_ && screen >= 0) {
            output_.letStdoutArrive();
            const std::string shownText = harmlessControls(text);
            const std::string shownCaption = harmlessControls(caption);
            const BoxLayoutForSize layoutFor = [&](int columns, int rows) {
                return layoutBox(shownText, shownCaption, type, columns, rows);
            };
            const int answer = runTerminalBox(layoutFor, okCancel,
                                              {screen, edge_, screen_.atLineStart(), output_.escapesAllowed()}, keys_);
            // A box drawn without escapes stays on screen as lines, and the cursor is below it.
            if (!output_.escapesAllowed()) screen_.noteLineStart();
            pace_.mark();
            return answer;
        }
        write(std::string(caption) + "\n" + std::string(text) + "\n");
        return okCancel ? box::kAnswerUnasked : box::kAnswerOk;
    }

    std::time_t now() override { return std::time(nullptr); }

    void hideInput(bool hidden) override { hidden_ = hidden; }

private:
    // Every use of the console: the screen state back on after a stop, and a program started on this
    // terminal run first.
    void beginUse() {
        // Resumed in the middle of a row: the shell's lines came meanwhile, so the row written so far is
        // drawn again from the start of the fresh line the cursor stands on, and the output goes on after it.
        if (putScreenBackIfResumed() && !screen_.atLineStart()) screen_.redrawRow();
        starter_.runPending();
    }

    // A wait after a read counts from when the input came, not from the prompt before it.
    std::size_t readInput(char* buffer, std::size_t size) {
        beginUse();
        const std::size_t got = keyboard_ ? readEditedLine(buffer, size) : readSome(STDIN_FILENO, buffer, size);
        pace_.mark();
        return got;
    }

    // The line typed on the terminal, edited here: kept keys first, as if typed at this prompt.
    std::size_t readEditedLine(char* buffer, std::size_t size) {
        if (!typedLines_.holdsRest()) output_.letStdoutArrive();
        const std::size_t got = typedLines_.read(buffer, size, hidden_, screen_.promptRow());
        if (got > 0) screen_.noteLineStart();
        return got;
    }

    void clearScreen() override { screen_.clear(); }
    void setTitle(const std::string& titleGbk) override { screen_.setTitle(gbkToUtf8(titleGbk)); }
    void setColors(const ConsoleColors& colors) override { screen_.setColors(colors); }

    // One key, a kept one first; without a terminal, no wait.
    void pause() override {
        write(kPauseLine);
        if (keyboard_) {
            const RedrawWhileWaiting redraw(keys_, [this](TerminalEvent event) {
                if (event == TerminalEvent::Resumed) screen_.redrawRow();
            });
            keys_.next();
        }
        write("\n");
    }

    void start(const std::string& target) override { starter_.start(target); }

    void report(std::string_view text, std::string_view caption, unsigned type) override { box(text, caption, type); }

    std::string leaveTerminal() override {
        std::string typedAhead = keys_.takeKept();
        keyboard_.reset();
        restoreTerminal();
        clearForStartedProgram(output_.sequenceScreen());
        return typedAhead;
    }

    void retakeTerminal(std::string_view keysBack) override {
        discardPendingEvents();
        keyboard_.emplace();
        screen_.putBackAfterProgram();
        pace_.mark();  // a wait that follows counts from the caller's return, not from before the program ran
        keys_.keep(keysBack);
    }

    const bool stdinIsTerminal_;
    TerminalEdge edge_;  // the charset outside: the terminal's, and that of pipes and files
    OutputRouter output_;
    ScreenState screen_{output_};
    Transcoder fromPage_{Encoding::Gbk, Encoding::Utf8};  // the pages' GBK into the backend's UTF-8
    TranscodingInputBuffer inputBuffer_;
    std::istream in_;
    std::optional<ModeGuard> keyboard_;  // in force while stdin is a terminal
    KeyReader keys_{edge_};
    TypingTerminal typingTerminal_{keys_, output_};
    TypedLines typedLines_{typingTerminal_};
    ProgramStarter starter_;
    bool hidden_ = false;
    PacedSleep pace_{monotonicClock()};  // every write, command, box and read marks where the next wait counts from
};

}  // namespace

std::unique_ptr<PlatformConsole> makePlatformConsole(const SuitePrograms& suitePrograms) {
    holdClosedStandardDescriptors();
    return std::make_unique<TerminalConsole>(suitePrograms);
}

}  // namespace quorvale
