// The terminal's kind and charset: what TERM and the locale's codeset decide, and the charset edge on descriptors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_sequences.h"
#include "utf8_text.h"

namespace quorvale::terminal {
namespace {

using quorvale::testing::kEmoji;
using quorvale::testing::utf8;

struct CodesetCase {
    const char* codeset;
    Encoding expected;
};

std::ostream& operator<<(std::ostream& out, const CodesetCase& testCase) {
    return out << '"' << testCase.codeset << '"';
}

class CodesetCharset : public ::testing::TestWithParam<CodesetCase> {};

TEST_P(CodesetCharset, GbkFamilyGetsGbkAndEverythingElseUtf8) {
    EXPECT_EQ(encodingOfCodeset(GetParam().codeset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codesets, CodesetCharset,
                         ::testing::Values(CodesetCase{"GB18030", Encoding::Gbk}, CodesetCase{"GBK", Encoding::Gbk},
                                           CodesetCase{"GB2312", Encoding::Gbk}, CodesetCase{"gb18030", Encoding::Gbk},
                                           CodesetCase{"UTF-8", Encoding::Utf8},
                                           CodesetCase{"ANSI_X3.4-1968", Encoding::Utf8},
                                           CodesetCase{"ISO-8859-1", Encoding::Utf8}, CodesetCase{"", Encoding::Utf8},
                                           CodesetCase{"GB", Encoding::Utf8}));

TEST(TerminalTakesEscapes, NotWhenDumbOrUnset) {
    EXPECT_TRUE(sequence::terminalTakesEscapes("xterm-256color"));
    EXPECT_TRUE(sequence::terminalTakesEscapes("screen"));
    EXPECT_TRUE(sequence::terminalTakesEscapes("linux"));
    EXPECT_FALSE(sequence::terminalTakesEscapes("dumb"));
    EXPECT_FALSE(sequence::terminalTakesEscapes(""));
}

// A pipe standing in for a GBK terminal, with the edge set for it; put back to UTF-8 afterwards.
class GbkEdge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(ends_), 0);
        setEdgeCharset(Encoding::Gbk, ends_[0]);
    }
    void TearDown() override {
        setEdgeCharset(Encoding::Utf8, -1);
        if (ends_[0] >= 0) close(ends_[0]);
        if (ends_[1] >= 0) close(ends_[1]);
    }
    void typeAndClose(const std::string& bytes) {
        writeBytes(ends_[1], bytes);
        close(ends_[1]);
        ends_[1] = -1;
    }
    // What the key reader would get: one byte per read, for as long as more is waiting.
    std::string readByteByByte() {
        std::string got;
        char byte = 0;
        while (readSome(ends_[0], &byte, 1) == 1) {
            got += byte;
            if (!waitReadable(ends_[0], 0)) break;
        }
        return got;
    }
    std::string readAllFrom(int fd) {
        std::string got;
        char buffer[256];
        for (std::size_t n; (n = readSome(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
        return got;
    }
    int ends_[2] = {-1, -1};
};

TEST_F(GbkEdge, TypedGbkArrivesAsUtf8WithABrokenCharacterAsQuestionMarkAndEnterKept) {
    typeAndClose("\xd5\xc5\xc8\xfd a\x81\r\x81\x30\x81\x30z");
    EXPECT_EQ(readByteByByte(), utf8("张三 a?\r?z"));
}

TEST_F(GbkEdge, LeadByteAtTheEndOfInputIsQuestionMarkThenTheEnd) {
    typeAndClose("x\xd5");
    EXPECT_EQ(readByteByByte(), "x?");
    char byte = 0;
    EXPECT_EQ(readSome(ends_[0], &byte, 1), 0u);
}

TEST_F(GbkEdge, Utf8TextIsWrittenInGbkAndBytesAsTheyAre) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    writeAll(out[1], "\033[0m" + utf8("张三") + std::string(kEmoji));
    writeBytes(out[1], "\xd5\xc5");
    close(out[1]);
    EXPECT_EQ(readAllFrom(out[0]), "\033[0m张三?张");
    close(out[0]);
}

TEST_F(GbkEdge, OtherDescriptorsAreReadAsTheyAre) {
    int other[2];
    ASSERT_EQ(pipe(other), 0);
    writeBytes(other[1], "\xd5\xc5");
    close(other[1]);
    EXPECT_EQ(readAllFrom(other[0]), "\xd5\xc5");
    close(other[0]);
}

}  // namespace
}  // namespace quorvale::terminal
