// Terminal backend of the Console (Linux): GBK inside, the locale's charset outside, commands as escape sequences.
#include <fcntl.h>
#include <langinfo.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
#include "console/terminal/terminal_settings.h"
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

bool isFifo(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// A pipe or a socket: a descriptor whose reader may go away.
bool isPipe(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

// Output through a pipe reaches the terminal only once its reader (tee) took it: waits until the pipe
// is empty and a moment more, so what is drawn straight on the terminal comes after that text.
void letPipeReaderCatchUp() {
    if (!isFifo(STDOUT_FILENO)) return;
    for (auto waited = std::chrono::milliseconds(0); waited < kPipeReaderPatience; waited += kPipeReaderStep) {
        int unread = 0;
        if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0) return;
        std::this_thread::sleep_for(kPipeReaderStep);
        if (unread == 0) return;
    }
}

// The codeset of the user's locale (LC_ALL, LC_CTYPE, LANG); the program's own locale is left as it was.
std::string localeCodeset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::string codeset;
    if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    return codeset;
}

std::string_view terminalKind() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "";
}

// Whether what is written to stdout shows on the screen: stdout is that terminal, or a pipe whose reader
// (tee) passes it on.
bool outputReachesScreen(int screen) { return screen == STDOUT_FILENO || (screen >= 0 && isFifo(STDOUT_FILENO)); }

// The keys of stdin's terminal and the screen their echo goes to, for the lines typed there.
class TypingTerminal final : public LineTerminal {
public:
    TypingTerminal(KeyReader& keys, int screen, bool escapes) : keys_(keys), screen_(screen), escapes_(escapes) {}

    bool waitForKey(int timeoutMs) override { return keys_.waitForKey(timeoutMs); }
    Key nextKey() override { return keys_.next(); }
    int columns() override { return size().columns; }
    int rows() override { return size().rows; }
    EditingKeys editingKeys() override { return terminalEditingKeys(STDIN_FILENO); }
    void show(std::string_view utf8) override {
        if (screen_ >= 0) writeAll(screen_, utf8);
    }
    bool takesEscapes() override { return escapes_; }
    void setRedraw(std::function<void()> redraw) override { keys_.setRedraw(std::move(redraw)); }

private:
    TerminalSize size() const { return screen_ >= 0 ? terminalSize(screen_) : TerminalSize{}; }

    KeyReader& keys_;
    const int screen_;
    const bool escapes_;
};

std::string clearSequence() {
    return std::string(sequence::kCursorHome) + std::string(sequence::kClearScreen) +
           std::string(sequence::kClearScrollback);
}

// A program started on this terminal starts on a cleared screen, as a new window would show it; output
// still on its way through a pipe comes first. Nothing is cleared where no sequence may go (-1).
void clearForStartedProgram(int sequenceScreen) {
    if (sequenceScreen < 0) return;
    if (sequenceScreen != STDOUT_FILENO) letPipeReaderCatchUp();
    writeAll(sequenceScreen, clearSequence());
}

// The program started last takes this process over, once the console is gone.
class HandOver final : public FinalStep {
public:
    HandOver(std::string path, std::string target, std::string typedAhead, int sequenceScreen)
        : path_(std::move(path)),
          target_(std::move(target)),
          typedAhead_(std::move(typedAhead)),
          sequenceScreen_(sequenceScreen) {}

    int run(int programStatus) override {
        clearForStartedProgram(sequenceScreen_);
        handOver(path_, typedAhead_);
        writeAll(STDERR_FILENO, gbkToUtf8(cannotOpenText(target_, StartFailure::CannotRun)) + "\n");
        return programStatus;
    }

private:
    std::string path_;
    std::string target_;  // as written ("Quorvale.exe"), GBK
    std::string typedAhead_;
    int sequenceScreen_;
};

class EndAsBrokenPipe final : public FinalStep {
public:
    int run(int) override { return endByBrokenPipe(); }
};

class TerminalConsole final : public PlatformConsole, private CommandActions {
public:
    TerminalConsole()
        : stdinIsTerminal_(isatty(STDIN_FILENO) == 1),
          stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1),
          outputIsPipe_(isPipe(STDOUT_FILENO)),
          screen_(openScreen(stdinIsTerminal_, stdoutIsTerminal_)),
          escapesAllowed_(sequence::terminalTakesEscapes(terminalKind())),
          // A terminal that takes no escape sequences gets none, not even the reset at the end.
          sequenceScreen_(!escapesAllowed_    ? -1
                          : stdoutIsTerminal_ ? STDOUT_FILENO
                                              : screen_),
          charset_(encodingOfCodeset(localeCodeset())),
          output_(Encoding::Gbk, charset_),
          promptOnScreen_(outputReachesScreen(screen_)),
          // Typed lines come from the line editor in UTF-8; piped input is in the edge charset.
          inputBuffer_([this](char* buffer, std::size_t size) { return readInput(buffer, size); },
                       stdinIsTerminal_ ? Encoding::Utf8 : charset_),
          in_(&inputBuffer_) {
        setEdgeCharset(charset_, stdinIsTerminal_ ? STDIN_FILENO : -1);
        installRestorers(stdinIsTerminal_, sequenceScreen_);
        const std::string typedAhead = takeTypedAhead();
        // The whole run: keys typed while nobody reads are kept, unseen, until a read takes them; first
        // those the program before this one handed on.
        if (stdinIsTerminal_) {
            keyboard_.emplace();
            keys_.keep(typedAhead);
        }
    }

    ~TerminalConsole() override {
        deliver(output_.finish());
        keyboard_.reset();
        restoreTerminal();
        // The terminal driver hands these last bytes on from a kernel thread that may be queued on this
        // processor; yielding lets it run now rather than after the whole exit (a millisecond or so).
        sched_yield();
    }

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // The output's reader gone: the end that SIGPIPE gives. Else a program of the suite started just
    // before the end takes this process and terminal over, with the keys kept for it.
    std::unique_ptr<FinalStep> takeFinalStep() override {
        if (outputGone_) return std::make_unique<EndAsBrokenPipe>();
        if (pendingStart_.empty()) return nullptr;
        auto handover = std::make_unique<HandOver>(pendingStart_, startedTarget_, keys_.takeKept(), sequenceScreen_);
        pendingStart_.clear();
        return handover;
    }

    void write(std::string_view gbk) override {
        if (gbk.empty()) return;
        beginUse();
        atLineStart_ = gbk.back() == '\n';
        const std::string shown = output_.convert(harmlessControls(gbk));
        if (shown.empty()) return;  // a lead byte held for its trail byte: nothing reached the terminal yet
        if (promptOnScreen_) notePromptRow(charset_ == Encoding::Utf8 ? shown : gbkToUtf8(shown));
        if (!deliver(shown)) throw OutputGone{};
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
        if (keyboard_ && screen_ >= 0) {
            if (screen_ != STDOUT_FILENO) letPipeReaderCatchUp();
            const BoxLayout layout = layoutBox(harmlessControls(text), harmlessControls(caption), type,
                                               terminalColumns(screen_), terminalRows(screen_));
            const int answer = runTerminalBox(layout, okCancel, {screen_, atLineStart_, escapesAllowed_}, keys_);
            // A box drawn without escapes stays on screen as lines, and the cursor is below it.
            if (!escapesAllowed_) noteLineStart();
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
        resumedAfterStop();
        runPendingStart();
    }

    // Bytes for stdout, in the edge charset; once its reader is gone they go to the terminal instead
    // (stdin's, else stderr), so what the program writes while it ends is still seen. False when the
    // reader was found gone now.
    bool deliver(std::string_view bytes) {
        if (bytes.empty()) return true;
        if (outputGone_) {
            writeBytes(screen_ >= 0 ? screen_ : STDERR_FILENO, bytes);
            return true;
        }
        if (!outputIsPipe_) {
            writeBytes(STDOUT_FILENO, bytes);
            return true;
        }
        outputGone_ = !writeUnlessReaderGone(STDOUT_FILENO, bytes);
        return !outputGone_;
    }

    // The cursor's row drawn again from its start: what the page wrote on it (a pause's prompt).
    void redrawRow() {
        if (screen_ < 0) return;
        writeAll(screen_, escapesAllowed_ ? "\r" + std::string(sequence::kEraseLine) + promptRow_ : "\n" + promptRow_);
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
        if (!typedLines_.holdsRest() && screen_ != STDOUT_FILENO) letPipeReaderCatchUp();
        const std::size_t got = typedLines_.read(buffer, size, hidden_, promptRow_);
        if (got > 0) noteLineStart();
        return got;
    }

    // Escape sequences go out only to a terminal that takes them.
    bool sendsEscapes() const { return stdoutIsTerminal_ && escapesAllowed_; }

    // What the cursor's row shows (UTF-8), for the line editor to lay the typed line out after it.
    void notePromptRow(std::string_view shown) {
        const std::size_t lineEnd = shown.rfind('\n');
        if (lineEnd == std::string_view::npos) {
            promptRow_ += shown;
        } else {
            promptRow_ = shown.substr(lineEnd + 1);
        }
    }

    void noteLineStart() {
        atLineStart_ = true;
        promptRow_.clear();
    }

    void send(std::string_view sequence) {
        if (sendsEscapes()) writeAll(STDOUT_FILENO, sequence);
    }

    // A terminal without escape sequences cannot clear: a line feed at least sets the next page apart.
    void clearScreen() override {
        if (sendsEscapes()) {
            send(clearSequence());
        } else if (stdoutIsTerminal_) {
            writeBytes(STDOUT_FILENO, "\n");
        }
        noteLineStart();
    }

    void setTitle(const std::string& titleGbk) override {
        if (!sendsEscapes()) return;
        title_ = titleGbk;
        if (noteTitlePushed()) send(sequence::kPushTitle);
        send(sequence::windowTitle(gbkToUtf8(titleGbk)));
        noteResumeSequence();
    }

    // Title and colours as they are now, to be set again after a stop.
    void noteResumeSequence() {
        std::string resume;
        if (!title_.empty()) resume = std::string(sequence::kPushTitle) + sequence::windowTitle(gbkToUtf8(title_));
        setResumeSequence(resume + colors_);
    }

    // The new colours, and the rest of the screen erased in them so it takes the new background.
    void setColors(const ConsoleColors& consoleColors) override {
        if (!sendsEscapes()) return;
        colors_ = colorSequence(consoleColors);
        noteScreenChanged();
        send(colors_ + std::string(sequence::kEraseBelow));
        noteResumeSequence();
    }

    // One key, a kept one first; without a terminal, no wait.
    void pause() override {
        write(kPauseLine);
        if (keyboard_) {
            const RedrawWhileWaiting redraw(keys_, [this] { redrawRow(); });
            keys_.next();
        }
        write("\n");
    }

    // The routes are tried in order (tmux, a window, this terminal) until one works; a program run on this
    // terminal runs at the next use of the console, or in place of this process if none comes.
    void start(const std::string& target) override {
        if (target.empty()) return;
        StartEnvironment environment = currentStartEnvironment();
        environment.keysOnTerminal = keyboard_.has_value();
        const StartPlan plan = planStart(target, programDirectory(), environment);
        if (!plan.requiredFile.empty() &&
            !(plan.requiredExecutable ? isExecutableFile(plan.requiredFile) : fileExists(plan.requiredFile))) {
            return cannotOpen(target, StartFailure::FileMissing);
        }
        if (plan.routes.empty()) {
            return cannotOpen(target, plan.suiteProgram ? StartFailure::NoWindow : StartFailure::NoDisplay);
        }
        routeFailures_.clear();
        for (const PlannedRoute& route : plan.routes) {
            if (route.route == StartRoute::ThisTerminal) {
                pendingStart_ = plan.requiredFile;
                startedTarget_ = target;
                return;
            }
            const HelperOutcome outcome = startDetached(route.helper);
            if (outcome.kind == HelperOutcome::Kind::Started) return;
            routeFailures_.push_back({route.route, route.helper.front(), outcome});
        }
        if (!plan.suiteProgram) return cannotOpen(target, StartFailure::NoOpener, routeFailures_.front().helperUtf8);
        box(routesFailedText(target, routeFailures_), kCannotOpenCaption, box::kOk | box::kIconError);
    }

    void cannotOpen(std::string_view target, StartFailure failure, std::string_view helper = {}) {
        box(cannotOpenText(target, failure, helper), kCannotOpenCaption, box::kOk | box::kIconError);
    }

    // The program started on this terminal runs now as a job of its own, on a cleared screen, with the
    // terminal as the program found it and the keys kept here; then this program takes back its modes,
    // title and colours.
    void runPendingStart() {
        if (pendingStart_.empty()) return;
        const std::string path = std::move(pendingStart_);
        pendingStart_.clear();
        const std::string typedAhead = keys_.takeKept();
        keyboard_.reset();
        restoreTerminal();
        clearForStartedProgram(sequenceScreen_);
        const bool ran = runAsJob(path, typedAhead);
        forgetResume();
        keyboard_.emplace();
        if (!title_.empty()) setTitle(std::string(title_));
        if (!colors_.empty()) {
            noteScreenChanged();
            send(colors_);
        }
        noteLineStart();
        pace_.mark();  // a wait that follows counts from the caller's return, not from before the program ran
        if (!ran) {
            keys_.keep(typedAhead);
            routeFailures_.push_back({StartRoute::ThisTerminal, {}, {HelperOutcome::Kind::CannotRun, 0}});
            box(routesFailedText(startedTarget_, routeFailures_), kCannotOpenCaption, box::kOk | box::kIconError);
        }
    }

    const bool stdinIsTerminal_;
    const bool stdoutIsTerminal_;
    const bool outputIsPipe_;  // a pipe or a socket, whose reader may go away
    const int screen_;
    const bool escapesAllowed_;  // TERM names a terminal that takes escape sequences (not dumb, not unset)
    const int sequenceScreen_;   // where escape sequences go (stdout, or the box's terminal); -1 for none
    const Encoding charset_;     // the charset outside: the terminal's, and that of pipes and files
    Transcoder output_;
    const bool promptOnScreen_;  // what is written to stdout shows on screen_
    TranscodingInputBuffer inputBuffer_;
    std::istream in_;
    std::optional<ModeGuard> keyboard_;  // in force while stdin is a terminal
    KeyReader keys_;
    TypingTerminal typingTerminal_{keys_, screen_, escapesAllowed_};
    TypedLines typedLines_{typingTerminal_};
    std::string promptRow_;  // UTF-8 shown on the cursor's row since the last line end
    bool hidden_ = false;
    bool atLineStart_ = true;
    bool outputGone_ = false;    // the reader of stdout went away
    std::string title_;          // GBK, as last set; set again after a program ran on this terminal
    std::string colors_;         // SGR sequence, as last set
    std::string pendingStart_;   // program to run in this terminal, at the next use of the console or at the end
    std::string startedTarget_;  // its target as written ("Quorvale.exe"), for a failure message
    std::vector<RouteFailure> routeFailures_;  // the routes of the last start that failed before this terminal's
    PacedSleep pace_{monotonicClock()};  // every write, command, box and read marks where the next wait counts from
};

}  // namespace

std::unique_ptr<PlatformConsole> makePlatformConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace quorvale
