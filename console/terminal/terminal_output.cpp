// The output router: which descriptor the program's text, the echo, boxes and escape sequences go to.
#include "console/terminal/terminal_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

// How long to let a pipe reader (tee) catch up before drawing straight on the terminal, at most.
constexpr auto kPipeReaderPatience = std::chrono::milliseconds(300);
constexpr auto kPipeReaderStep = std::chrono::milliseconds(2);

// Stdin's terminal opened for writing, for echo and boxes when stdout goes elsewhere (a pipe, a file).
UniqueFd openStdinTerminal(bool stdinIsTerminal, bool stdoutIsTerminal) {
    if (!stdinIsTerminal || stdoutIsTerminal) return UniqueFd();
    const char* name = ttyname(STDIN_FILENO);
    return UniqueFd(name != nullptr ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1);
}

// Where echo and message boxes go when the keys come from a terminal: stdout when it is that terminal,
// else stdin's terminal as opened, else stdin itself where it was opened for writing too; -1 for none.
int screenOf(bool stdinIsTerminal, bool stdoutIsTerminal, const UniqueFd& opened) {
    if (!stdinIsTerminal) return -1;
    if (stdoutIsTerminal) return STDOUT_FILENO;
    if (opened) return opened.get();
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

// "写入失败" and the system's reason, for a program whose output could not be written.
constexpr std::string_view kWriteFailed = "写入失败";

class EndAsBrokenPipe final : public FinalStep {
public:
    int run(const char*, int) override { return endByBrokenPipe(); }
};

class EndAfterFailedWrite final : public FinalStep {
public:
    EndAfterFailedWrite(std::string label, int error) : label_(std::move(label)), error_(error) {}

    int run(const char* programName, int) override {
        const std::string line = std::string(programName) + ": " + label_ + ": " + std::strerror(error_) + "\n";
        // Where stderr refuses it too, the status alone tells.
        static_cast<void>(writeAll(STDERR_FILENO, line));
        return 1;
    }

private:
    std::string label_;  // kWriteFailed in the terminal's charset
    int error_;
};

std::string_view terminalKind() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "";
}

}  // namespace

OutputRouter::OutputRouter(TerminalEdge& edge, bool stdinIsTerminal)
    : edge_(edge),
      stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1),
      outputIsPipe_(isPipe(STDOUT_FILENO)),
      openedScreen_(openStdinTerminal(stdinIsTerminal, stdoutIsTerminal_)),
      screen_(screenOf(stdinIsTerminal, stdoutIsTerminal_, openedScreen_)),
      escapesAllowed_(sequence::terminalTakesEscapes(terminalKind())),
      // A terminal that takes no escape sequences gets none, not even the reset at the end.
      sequenceScreen_(!escapesAllowed_    ? -1
                      : stdoutIsTerminal_ ? STDOUT_FILENO
                                          : screen_),
      stdoutReachesScreen_(screen_ == STDOUT_FILENO || (screen_ >= 0 && isFifo(STDOUT_FILENO))) {}

UniqueFd OutputRouter::copySequenceScreen() const {
    return UniqueFd(sequenceScreen_ >= 0 ? fcntl(sequenceScreen_, F_DUPFD_CLOEXEC, 0) : -1);
}

std::unique_ptr<FinalStep> OutputRouter::endForLostOutput() {
    if (lostBy_ == 0) return nullptr;
    if (lostBy_ == EPIPE) return std::make_unique<EndAsBrokenPipe>();
    return std::make_unique<EndAfterFailedWrite>(edge_.encode(gbkToUtf8(kWriteFailed)), lostBy_);
}

bool OutputRouter::deliver(std::string_view utf8) {
    if (utf8.empty()) return true;
    const std::string bytes = edge_.encode(utf8);
    if (lostBy_ != 0) {
        // The last place left to show it: a failure here has nowhere else to be told.
        static_cast<void>(writeAll(screen_ >= 0 ? screen_ : STDERR_FILENO, bytes));
        return true;
    }
    const bool written = outputIsPipe_ ? writeUnlessReaderGone(STDOUT_FILENO, bytes) : writeAll(STDOUT_FILENO, bytes);
    if (!written) lostBy_ = errno != 0 ? errno : EIO;
    return written;
}

// Echo and boxes: a screen that refuses them is a terminal gone, which the next key read finds out.
void OutputRouter::show(std::string_view utf8) {
    if (screen_ >= 0) static_cast<void>(edge_.write(screen_, utf8));
}

// Sequences change only how stdout looks; stdout refusing them shows at the next text written there.
void OutputRouter::send(std::string_view sequence) {
    if (sendsEscapes()) static_cast<void>(edge_.write(STDOUT_FILENO, sequence));
}

void OutputRouter::separatePage() {
    if (stdoutIsTerminal_) static_cast<void>(writeAll(STDOUT_FILENO, "\n"));
}

void OutputRouter::letStdoutArrive() {
    if (screen_ != STDOUT_FILENO) letPipeReaderCatchUp();
}

std::string clearSequence() {
    return std::string(sequence::kCursorHome) + std::string(sequence::kClearScreen) +
           std::string(sequence::kClearScrollback);
}

void clearForStartedProgram(int sequenceScreen) {
    if (sequenceScreen < 0) return;
    if (sequenceScreen != STDOUT_FILENO) letPipeReaderCatchUp();
    // Only looks: the program started shows what it writes whether or not the old screen was cleared.
    static_cast<void>(writeAll(sequenceScreen, clearSequence()));
}

}  // namespace quorvale::terminal
