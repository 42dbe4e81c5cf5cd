// Recording a program's terminal output with timestamps: poll on the terminal and on the program's end.
#include "pty_recording.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "pty_session.h"

namespace quorvale::pacing {
namespace {

// What "pause" writes before it waits for a key, as a UTF-8 terminal receives it.
const std::string kPausePrompt = terminal::gbkToUtf8("请按任意键继续. . .");
constexpr std::string_view kKey = "x";
constexpr int kKeyCheckMs = 1;         // how often the terminal modes are looked at while a key is due
constexpr int kTrailingOutputMs = 50;  // how long output may still trickle in after the program ended

volatile std::sig_atomic_t exitPipeWrite = -1;  // read by the signal handler

void noteChildExit(int) {
    const int savedErrno = errno;
    const char byte = 0;
    terminal::writeOnce(exitPipeWrite, &byte, 1);
    errno = savedErrno;
}

// The program's end as a readable descriptor, so one poll waits for output and the end alike.
class ChildExitPipe {
public:
    ChildExitPipe() {
        if (pipe(fds_) != 0) return;
        for (int fd : fds_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        exitPipeWrite = fds_[1];
        struct sigaction action {};
        action.sa_handler = noteChildExit;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NOCLDSTOP;
        sigaction(SIGCHLD, &action, &previous_);
    }
    ~ChildExitPipe() {
        if (fds_[0] < 0) return;
        sigaction(SIGCHLD, &previous_, nullptr);
        exitPipeWrite = -1;
        close(fds_[0]);
        close(fds_[1]);
    }
    ChildExitPipe(const ChildExitPipe&) = delete;
    ChildExitPipe& operator=(const ChildExitPipe&) = delete;

    int fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
    struct sigaction previous_ {};
};

bool readsRawKeys(const termios& modes) { return (modes.c_lflag & ICANON) == 0; }

// Appends one read's worth of output, stamped with the time it was seen; false when nothing came.
bool readChunk(int fd, Recording& recording, Clock::time_point at) {
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    recording.bytes.append(buffer, static_cast<std::size_t>(got));
    recording.arrivals.push_back({recording.bytes.size(), at});
    return true;
}

// Output the program wrote just before it ended may still be on its way through the terminal.
void readTrailingOutput(int fd, Recording& recording) {
    pollfd entry{fd, POLLIN, 0};
    while (poll(&entry, 1, kTrailingOutputMs) > 0 && readChunk(fd, recording, Clock::now())) {
    }
}

}  // namespace

Clock::time_point Recording::arrivalOf(std::size_t index) const {
    const auto chunk = std::upper_bound(arrivals.begin(), arrivals.end(), index,
                                        [](std::size_t i, const Arrival& arrival) { return i < arrival.end; });
    return chunk->at;
}

Recording record(const std::string& program, const std::function<bool(const Recording&)>& enough, int timeoutMs) {
    const ChildExitPipe exits;  // before the program starts, so its end cannot be missed
    pty::PtySession session({program});
    Recording recording;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t promptSearchFrom = 0;
    bool keyDue = false;
    while (pty::msLeft(deadline) > 0) {
        pollfd entries[2] = {{session.terminal(), POLLIN, 0}, {exits.fd(), POLLIN, 0}};
        const int ready = poll(entries, 2, keyDue ? kKeyCheckMs : pty::msLeft(deadline));
        const Clock::time_point at = Clock::now();
        if (ready < 0 && errno != EINTR) break;
        if ((entries[0].revents & POLLIN) != 0) readChunk(session.terminal(), recording, at);
        if ((entries[1].revents & POLLIN) != 0) {
            recording.exitedAt = at;
            readTrailingOutput(session.terminal(), recording);
            break;
        }
        if (!keyDue) {
            const std::size_t prompt = recording.bytes.find(kPausePrompt, promptSearchFrom);
            if (prompt != std::string::npos) {
                keyDue = true;
                promptSearchFrom = prompt + kPausePrompt.size();
            }
        }
        // Typed only once the key is read raw: typed earlier, the terminal would echo it.
        if (keyDue && readsRawKeys(session.modes())) {
            session.type(kKey);
            keyDue = false;
        }
        if (enough(recording)) break;
    }
    return recording;
}

}  // namespace quorvale::pacing
