// The terminal's kind and charset: what TERM and the locale's codeset decide, and the charset edge on descriptors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "console/terminal/fd_io.h"
#include "console/terminal/gbk_utf8.h"
#include "console/terminal/terminal_edge.h"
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

// A pipe standing in for a GBK terminal, and the edge that reads its keys.
class GbkEdge : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(piped_); }
    void TearDown() override {
        close(ends_[0]);
        if (ends_[1] >= 0) close(ends_[1]);
    }
    void typeAndClose(const std::string& bytes) {
        ASSERT_TRUE(writeAll(ends_[1], bytes));
        close(ends_[1]);
        ends_[1] = -1;
    }
    std::string readKeys() {
        std::string got;
        char byte = 0;
        while (edge_.readKeys(&byte, 1) == 1) got += byte;
        return got;
    }
    int ends_[2] = {-1, -1};
    const bool piped_ = pipe(ends_) == 0;
    TerminalEdge edge_{Encoding::Gbk, ends_[0]};
};

TEST_F(GbkEdge, TypedGbkArrivesAsUtf8WithABrokenCharacterAsQuestionMarkAndEnterKept) {
    typeAndClose("\xd5\xc5\xc8\xfd a\x81\r\x81\x30\x81\x30z");
    EXPECT_EQ(readKeys(), utf8("张三 a?\r?z"));
}

// A character cut short (here by the end of input, as by a pause) is "?" for its lead byte; the bytes
// after it are keys again, as the same bytes piped read.
TEST_F(GbkEdge, CharacterCutShortGivesItsFollowingBytesBack) {
    typeAndClose("\x81\x30\x81");
    EXPECT_EQ(readKeys(), "?0?");
}

TEST_F(GbkEdge, LeadByteAtTheEndOfInputIsQuestionMarkThenTheEnd) {
    typeAndClose("x\xd5");
    EXPECT_EQ(readKeys(), "x?");
    char byte = 0;
    EXPECT_EQ(edge_.readKeys(&byte, 1), 0u);
}

// The rest of a decoded character is there to read without waiting for the terminal.
TEST_F(GbkEdge, RestOfADecodedCharacterWaitsForNothing) {
    ASSERT_TRUE(writeAll(ends_[1], "\xd5\xc5"));
    char byte = 0;
    ASSERT_EQ(edge_.readKeys(&byte, 1), 1u);
    EXPECT_TRUE(edge_.holdsKeys());
    EXPECT_TRUE(edge_.waitForKeys(0));
}

TEST_F(GbkEdge, Utf8TextIsWrittenInGbk) {
    ASSERT_TRUE(edge_.write(ends_[1], "\033[0m" + utf8("张三") + std::string(kEmoji)));
    char buffer[256];
    const std::size_t got = readSome(ends_[0], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, got), "\033[0m张三?");
}

}  // namespace
}  // namespace quorvale::terminal
