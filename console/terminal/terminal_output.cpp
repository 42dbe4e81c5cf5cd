// The output router: which descriptor the program's text, the echo, boxes and escape sequences go to.
#include "console/terminal/terminal_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "console/terminal/fd_io.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_sequences.h"

namespace quorvale::terminal {
namespace {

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

std::string_view terminalKind() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "";
}

}  // namespace

OutputRouter::OutputRouter(bool stdinIsTerminal)
    : stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1),
      outputIsPipe_(isPipe(STDOUT_FILENO)),
      screen_(openScreen(stdinIsTerminal, stdoutIsTerminal_)),
      escapesAllowed_(sequence::terminalTakesEscapes(terminalKind())),
      // A terminal that takes no escape sequences gets none, not even the reset at the end.
      sequenceScreen_(!escapesAllowed_    ? -1
                      : stdoutIsTerminal_ ? STDOUT_FILENO
                                          : screen_),
      stdoutReachesScreen_(screen_ == STDOUT_FILENO || (screen_ >= 0 && isFifo(STDOUT_FILENO))) {}

bool OutputRouter::deliver(std::string_view bytes) {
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

void OutputRouter::show(std::string_view utf8) {
    if (screen_ >= 0) writeAll(screen_, utf8);
}

void OutputRouter::send(std::string_view sequence) {
    if (sendsEscapes()) writeAll(STDOUT_FILENO, sequence);
}

void OutputRouter::separatePage() {
    if (stdoutIsTerminal_) writeBytes(STDOUT_FILENO, "\n");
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
    writeAll(sequenceScreen, clearSequence());
}

}  // namespace quorvale::terminal
