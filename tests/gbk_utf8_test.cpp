// GBK <-> UTF-8 at the terminal's edge: split characters wait for their rest, what does not convert is "?".
#include "console/terminal/gbk_utf8.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/input.h"
#include "console/terminal/terminal_input.h"
#include "utf8_text.h"

namespace quorvale::terminal {
namespace {

using quorvale::testing::kEmoji;
using quorvale::testing::utf8;

// One conversion scenario: the pieces go in order to a single Transcoder, so a character may be
// split across pieces, and `expected` is everything that comes out, including what finish()
// flushes.
struct PiecesCase {
    const char* name;
    Encoding from;
    std::vector<std::string> pieces;
    std::string expected;  // everything converted, the end of the text included
};

// Lets gtest print a failing case by its name instead of dumping the raw byte strings.
std::ostream& operator<<(std::ostream& out, const PiecesCase& testCase) { return out << testCase.name; }

class TranscoderPieces : public ::testing::TestWithParam<PiecesCase> {};

// The direction follows from `from`: a GBK source converts to UTF-8, a UTF-8 source to GBK.
// finish() runs after the last piece, so a byte still held back comes out; in the cut-short cases
// it comes out as "?".
TEST_P(TranscoderPieces, ConvertsAcrossPieces) {
    const PiecesCase& c = GetParam();
    Transcoder transcoder(c.from, c.from == Encoding::Gbk ? Encoding::Utf8 : Encoding::Gbk);
    std::string out;
    for (const std::string& piece : c.pieces) out += transcoder.convert(piece);
    out += transcoder.finish();
    EXPECT_EQ(out, c.expected);
}

// Plain literals here are GBK bytes and utf8() gives the UTF-8 form, so the Utf8 cases expect GBK.
// Traced example, "GbkLeadAndDigitThatGoNoFurther": "\x81\x30" begins a four-byte form, and "a"
// cannot be its third byte. Only the lead becomes "?"; "0ab" is then read again as ASCII, giving
// "?0ab". The last argument names each generated test after its case, so the names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranscoderPieces,
    ::testing::Values(
        PiecesCase{"GbkChineseAndAscii", Encoding::Gbk, {"中文 abc"}, utf8("中文 abc")},
        PiecesCase{"GbkLeadByteWaitsForItsTrail", Encoding::Gbk, {"a\xd6", "\xd0"}, utf8("a中")},
        PiecesCase{"GbkTypewriterByteByByte", Encoding::Gbk, {"\xd6", "\xd0", "\xce", "\xc4"}, utf8("中文")},
        PiecesCase{"GbkByteThatIsNoCharacter",
                   Encoding::Gbk,
                   {"\xff"
                    "a"},
                   "?a"},
        PiecesCase{"GbkLeadByteWithoutTrail", Encoding::Gbk, {"\xd6 b"}, "? b"},
        PiecesCase{"GbkLeadByteLeftAtTheEnd", Encoding::Gbk, {"ok\xd6"}, "ok?"},
        PiecesCase{"Gb18030FourByteCharacterIsOneQuestionMark",
                   Encoding::Gbk,
                   {"a\x81\x30\x81\x30"
                    "b"},
                   "a?b"},
        PiecesCase{"Gb18030FourByteCharacterSplitIsStillOne",
                   Encoding::Gbk,
                   {"a\x81", "\x30", "\x81\x30\xd6", "\xd0"},
                   utf8("a?中")},
        PiecesCase{"GbkLeadAndDigitThatGoNoFurther",
                   Encoding::Gbk,
                   {"\x81\x30"
                    "ab"},
                   "?0ab"},
        PiecesCase{"Utf8Chinese", Encoding::Utf8, {utf8("中文 abc")}, "中文 abc"},
        PiecesCase{"Utf8SplitInEveryPlace", Encoding::Utf8, {"\xe4", "\xb8", "\xad\xe6\x96", "\x87"}, "中文"},
        PiecesCase{"Utf8EmojiIsOneQuestionMark", Encoding::Utf8, {"a" + std::string(kEmoji) + "b"}, "a?b"},
        PiecesCase{"Utf8EmojiSplitIsStillOne",
                   Encoding::Utf8,
                   {"a\xf0\x9f",
                    "\x98\x80"
                    "b"},
                   "a?b"},
        PiecesCase{"Utf8BrokenSequences",
                   Encoding::Utf8,
                   {"\xe4"
                    "A\x80"
                    "B\xc0\xaf"},
                   "?A?B??"},
        PiecesCase{"Utf8CutShortAtTheEnd", Encoding::Utf8, {"x\xe4\xb8"}, "x?"}),
    [](const ::testing::TestParamInfo<PiecesCase>& testCase) { return std::string(testCase.param.name); });

// The one-call form converts and finishes together, so a lead byte left at the end of the text
// becomes "?" instead of being dropped.
TEST(GbkToUtf8, WholeTextEndsWithNothingHeld) { EXPECT_EQ(gbkToUtf8("标题\xd6"), utf8("标题?")); }

// Page text for a GBK terminal keeps its bytes; only what is no GBK character becomes "?".
TEST(GbkToGbk, KeepsTheBytesAndMarksWhatIsNoCharacter) {
    // Same encoding on both sides still checks each character: "\xff" becomes "?", and the lead
    // byte "\xd6" at the end of the first call is held until "\xd0" arrives in the second.
    Transcoder transcoder(Encoding::Gbk, Encoding::Gbk);
    std::string out = transcoder.convert("中文\xff \xd6");
    out += transcoder.convert("\xd0");
    EXPECT_EQ(out + transcoder.finish(), "中文? 中");
}

// `begun` is the start of a character; `missing` is how many more bytes gbkBytesMissing says it
// needs. It is 0 when the character is whole or when the last byte cannot continue it.
struct MissingCase {
    const char* name;
    std::string begun;
    std::size_t missing;
};

std::ostream& operator<<(std::ostream& out, const MissingCase& testCase) { return out << testCase.name; }

class GbkBytesMissing : public ::testing::TestWithParam<MissingCase> {};

// Examples: "\x81\x30" needs 2, because lead plus digit starts a four-byte form. "\x81\x30\x0d"
// needs 0, because the third byte breaks that form.
TEST_P(GbkBytesMissing, CountsWhatTheBegunCharacterStillNeeds) {
    EXPECT_EQ(gbkBytesMissing(GetParam().begun), GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(Cases, GbkBytesMissing,
                         ::testing::Values(MissingCase{"Ascii", "a", 0}, MissingCase{"LeadByte", "\xd6", 1},
                                           MissingCase{"WholeTwoBytes", "\xd6\xd0", 0},
                                           MissingCase{"LeadAndTrailThatIsNoTrail", "\xd6\x0d", 0},
                                           MissingCase{"NoLeadByte", "\xff", 0},
                                           MissingCase{"FourByteAfterTwo", "\x81\x30", 2},
                                           MissingCase{"FourByteAfterThree", "\x81\x30\x81", 1},
                                           MissingCase{"FourByteWhole", "\x81\x30\x81\x30", 0},
                                           MissingCase{"FourByteBrokenAtThree", "\x81\x30\x0d", 0}),
                         [](const ::testing::TestParamInfo<MissingCase>& testCase) {
                             // Names each generated test after its case.
                             return std::string(testCase.param.name);
                         });

// A source that hands out the given chunks, then the end of input.
TranscodingInputBuffer::Source chunks(std::vector<std::string> pieces) {
    // The lambda owns its pieces and an index, and is mutable so the index advances between calls.
    // Each call hands out at most one piece, cut to the buffer's size. After the last piece it
    // returns 0, which the buffer takes as the end of input.
    return [pieces = std::move(pieces), next = std::size_t{0}](char* buffer, std::size_t size) mutable {
        if (next == pieces.size()) return std::size_t{0};
        const std::string& piece = pieces[next++];
        const std::size_t n = std::min(size, piece.size());
        piece.copy(buffer, n);
        return n;
    };
}

// The first read stops inside 中 ("\xe4\xb8"); its last byte comes with the second chunk, so 中文
// still arrives whole as GBK. "ab" and "c" come from different reads but form one word. The emoji
// has no GBK form and reads as "?". Once the source returns 0, readWord throws InputEnded.
TEST(TranscodingInputBuffer, WordsSplitBetweenReadsArriveAsGbkAndTheEndIsSeen) {
    TranscodingInputBuffer buffer(chunks({"\xe4\xb8", "\xad\xe6\x96\x87 ab", "c\n", std::string(kEmoji) + "\n"}),
                                  Encoding::Utf8);
    std::istream in(&buffer);
    EXPECT_EQ(readWord(in), "中文");
    EXPECT_EQ(readWord(in), "abc");
    EXPECT_EQ(readWord(in), "?");
    EXPECT_THROW(readWord(in), InputEnded);
}

// unget() works after a refill, so the buffer must keep the byte it handed out last when it reads
// the next chunk.
TEST(TranscodingInputBuffer, OneCharacterReadLeavesTheTrailByteAndPutBackWorksAcrossRefills) {
    TranscodingInputBuffer buffer(chunks({utf8("中"), utf8("文")}), Encoding::Utf8);
    std::istream in(&buffer);
    EXPECT_EQ(readChar(in), '\xd6');
    EXPECT_EQ(in.get(), 0xd0);
    EXPECT_EQ(in.peek(), 0xce);  // the second character came with the next read
    EXPECT_TRUE(in.unget());
    EXPECT_EQ(in.get(), 0xd0);
}

// The UTF-8 character cut short by the end of input becomes a "?" of its own, read as the second
// word.
TEST(TranscodingInputBuffer, CharacterCutShortByTheEndReadsAsQuestionMark) {
    TranscodingInputBuffer buffer(chunks({"ab \xe4\xb8"}), Encoding::Utf8);
    std::istream in(&buffer);
    EXPECT_EQ(readWord(in), "ab");
    EXPECT_EQ(readWord(in), "?");
    EXPECT_THROW(readWord(in), InputEnded);
}

// Piped input on a GBK locale: the bytes are GBK already, a split character waits, a bad byte is "?".
TEST(TranscodingInputBuffer, GbkSourceArrivesUnchanged) {
    // With a GBK source the bytes are only checked: the lone "\xd5" waits for its trail in the
    // next chunk, and "\xff" in "x\xff" becomes "?".
    TranscodingInputBuffer buffer(chunks({"\xd5", "\xc5\xc8\xfd x\xff\n"}), Encoding::Gbk);
    std::istream in(&buffer);
    EXPECT_EQ(readWord(in), "张三");
    EXPECT_EQ(readWord(in), "x?");
    EXPECT_THROW(readWord(in), InputEnded);
}

}  // namespace
}  // namespace quorvale::terminal
