// Closed standard descriptors opened on /dev/null at start.
#include "console/terminal/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quorvale::terminal {
namespace {

bool isClosed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

void holdClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!isClosed(fd)) continue;
        // open takes the lowest free number, which is fd itself while the lower ones are open; kept open
        // for the whole run on purpose. A failure (no /dev/null) leaves the descriptor closed as it was.
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace quorvale::terminal
