// A file descriptor that closes itself: move-only, closed exactly once.
#pragma once

#include <unistd.h>

#include <utility>

namespace quorvale::terminal {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    // Gives the descriptor up without closing it; -1 is left behind.
    int release() { return std::exchange(fd_, -1); }

    // Closes the descriptor held (a close that fails is not retried: on Linux the descriptor is gone
    // either way) and holds the new one.
    void reset(int fd = -1) {
        if (fd_ >= 0) static_cast<void>(::close(fd_));
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// Both ends of a pipe.
struct PipeEnds {
    UniqueFd read;
    UniqueFd write;
};

}  // namespace quorvale::terminal
