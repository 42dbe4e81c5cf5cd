// Descriptor reads and writes against a scripted system call: interrupted calls retried, short writes
// finished, a refusal reported with its errno.
#include "console/terminal/fd_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace quorvale::terminal {
namespace {

// What each call of the fake does in turn: take up to this many bytes, or fail with -errno.
std::vector<int> script;
// transferred holds the bytes the fake write accepted, and calls counts every call, failed ones
// included, so a test can tell a retry from a stop.
std::string transferred;
int calls = 0;

ssize_t scriptedStep(std::size_t size) {
    // Once the script runs out, every call takes up to 1 << 20 bytes, so whatever is left is
    // finished in one call.
    const int step = calls < static_cast<int>(script.size()) ? script[static_cast<std::size_t>(calls)] : 1 << 20;
    ++calls;
    if (step < 0) {
        errno = -step;
        return -1;
    }
    return static_cast<ssize_t>(std::min(size, static_cast<std::size_t>(step)));
}

ssize_t fakeWrite(int, const void* bytes, std::size_t size) {
    const ssize_t taken = scriptedStep(size);
    if (taken > 0) transferred.append(static_cast<const char*>(bytes), static_cast<std::size_t>(taken));
    return taken;
}

ssize_t fakeRead(int, void* buffer, std::size_t size) {
    const ssize_t given = scriptedStep(size);
    if (given > 0) std::memcpy(buffer, "keys", static_cast<std::size_t>(given));
    return given;
}

class ScriptedCall : public ::testing::Test {
protected:
    // The shared globals are reset here; the refusal test calls SetUp again itself because all of
    // its errno cases run inside one test.
    void SetUp() override {
        script.clear();
        transferred.clear();
        calls = 0;
    }
};

TEST_F(ScriptedCall, WriteRetriesAfterASignalAndFinishesShortWrites) {
    // Traced: EINTR is retried, 3 bytes give "hel", EINTR again, 1 byte gives "l", then 100 takes
    // the remaining 8 bytes, which makes five calls.
    script = {-EINTR, 3, -EINTR, 1, 100};
    EXPECT_TRUE(writeAll(1, "hello, world", fakeWrite));
    EXPECT_EQ(transferred, "hello, world");
    EXPECT_EQ(calls, 5);
}

TEST_F(ScriptedCall, WriteRefusedStopsWithItsErrno) {
    for (const int error : {ENOSPC, EFBIG, EIO, EBADF, EPIPE}) {
        SetUp();
        // Two bytes "he" are taken, then the error: writeAll returns false and leaves that errno,
        // with no third call.
        script = {2, -error};
        errno = 0;
        EXPECT_FALSE(writeAll(1, "hello", fakeWrite)) << std::strerror(error);
        EXPECT_EQ(errno, error);
        EXPECT_EQ(transferred, "he");
        EXPECT_EQ(calls, 2) << "a refusal is not retried";
    }
}

TEST_F(ScriptedCall, ReadRetriesAfterASignal) {
    // Two interrupted calls, then four bytes: readSome returns 4 after three calls.
    script = {-EINTR, -EINTR, 4};
    char buffer[8];
    EXPECT_EQ(readSome(0, buffer, sizeof buffer, fakeRead), 4u);
    EXPECT_EQ(std::string(buffer, 4), "keys");
    EXPECT_EQ(calls, 3);
}

// An error other than EINTR makes readSome return 0, the same count an end of input would give.
TEST_F(ScriptedCall, ReadErrorIsTheEnd) {
    script = {-EIO};
    char buffer[8];
    EXPECT_EQ(readSome(0, buffer, sizeof buffer, fakeRead), 0u);
}

}  // namespace
}  // namespace quorvale::terminal
