// Bytes typed on a terminal read the same words as the same bytes piped: key reader, line editor and
// input stream against the input stream alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <string>
#include <vector>

#include "console/input.h"
#include "console/terminal/line_editor.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_sequences.h"
#include "typed_bytes.h"

namespace quorvale::terminal {
namespace {

std::vector<std::string> wordsOf(std::istream& in) {
    std::vector<std::string> words;
    try {
        for (;;) words.push_back(readWord(in));
    } catch (const InputEnded&) {
    }
    return words;
}

std::vector<std::string> typedWords(const std::string& bytes) {
    testing::TypedTerminal terminal(bytes, 60);
    TypedLines lines(terminal);
    TranscodingInputBuffer buffer([&](char* out, std::size_t size) { return lines.read(out, size, false, "> "); },
                                  Encoding::Utf8);
    std::istream in(&buffer);
    return wordsOf(in);
}

std::vector<std::string> pipedWords(const std::string& bytes) {
    bool given = false;
    TranscodingInputBuffer buffer(
        [&](char* out, std::size_t size) {
            if (given) return std::size_t{0};
            given = true;
            const std::size_t got = std::min(size, bytes.size());
            std::memcpy(out, bytes.data(), got);
            return got;
        },
        Encoding::Utf8);
    std::istream in(&buffer);
    return wordsOf(in);
}

TEST(TypedLines, ReadTheWordsThePipeReads) {
    const struct {
        const char* name;
        std::string typed;
        const char* piped;  // where it differs: the same text without the keys a line editor acts on
    } cases[] = {
        {"TabSeparatesWords", "Tom\t1\n", nullptr},
        {"VtAndFfSeparateWords",
         "a\x0b"
         "b\x0c"
         "c\n",
         nullptr},
        {"TabsBetweenTheFieldsOfACode", "12\t34\t\t56\n", nullptr},
        {"LatinOneByteBeforeEnter", "caf\xe9\nnext\n", nullptr},
        {"BrokenLeadKeepsTheNextCharacter",
         "x\xe4"
         "Ay\n",
         nullptr},
        {"ByteThatStartsNothingAndABrokenLead", "\xffT\xc3om\n", nullptr},
        {"CharacterCutShortByEnter", "\xe4\xb8\nz\n", nullptr},
        {"EmojiCutShortBeforeChinese", "\xf0\x9f\x98\xe4\xb8\xad\n", nullptr},
        {"LoneContinuationBytes",
         "\x80\xbf"
         "a\n",
         nullptr},
        {"OverlongSurrogateAndPastTheLastCodePoint", "\xe0\x80\xaf \xed\xa0\x80 \xf4\x90\x80\x80\n", nullptr},
        {"ChineseAndAnEmojiThatGbkLacks", "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x9a\x80x\n", nullptr},
        {"CarriageReturnEndsTheLine", "a\rb\r", nullptr},
        {"EscTypedAheadBeforeALetter", "\x1bK\nx\n", "K\nx\n"},
        {"EscBeforeAnArrowAndAWord", "\x1b\x1b[Ax\n", "x\n"},
        {"EscBeforeChinese", "\x1b\xe4\xb8\xad\n", "\xe4\xb8\xad\n"},
        {"SequenceBrokenOffByEnter", "\x1b[\ny\n", "\ny\n"},
        {"FunctionKeyThenAWord", "\x1bOPa\n", "a\n"},
    };
    for (const auto& c : cases) {
        const std::string piped = c.piped != nullptr ? std::string(c.piped) : c.typed;
        EXPECT_EQ(typedWords(c.typed), pipedWords(piped)) << c.name;
    }
}

// Resized while a line is typed: the prompt and the line are drawn again for the new width.
TEST(TypedLines, ResizeWhileWaitingDrawsTheLineAgain) {
    testing::TypedTerminal terminal("abcdefghij\n", 10);
    terminal.resizeWhileWaiting(6);
    TypedLines lines(terminal);
    char buffer[64];
    ASSERT_EQ(lines.read(buffer, sizeof buffer, false, "> "), 11u);
    EXPECT_EQ(std::string(buffer, 11), "abcdefghij\n");
    // The first wait: "> " alone on one row, drawn again at six columns before "a" comes.
    EXPECT_EQ(terminal.shown(), "\r" + std::string(sequence::kEraseBelow) + "> abcdefghij\n");
}

// Up recalls the lines typed before in this run; a hidden one (a password) is never kept.
TEST(TypedLines, UpRecallsTheLinesTypedVisiblyOnly) {
    testing::TypedTerminal terminal("one\nsecret\n\x1b[A\n", 80);
    TypedLines lines(terminal);
    const auto next = [&](bool hidden) {
        char buffer[64];
        const std::size_t got = lines.read(buffer, sizeof buffer, hidden, "> ");
        return std::string(buffer, got);
    };
    EXPECT_EQ(next(false), "one\n");
    EXPECT_EQ(next(true), "secret\n");
    EXPECT_EQ(next(false), "one\n");
}

}  // namespace
}  // namespace quorvale::terminal
