// The shared input helpers: what each read takes, what it leaves, and where input ends.
#include "console/input.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <sstream>

namespace quorvale {
namespace {

struct IntCase {
    const char* typed;
    std::int32_t value;
    const char* next;  // the word the following read gets
};

TEST(ReadInt, TakesNumbersAndSurvivesEverythingElse) {
    const IntCase cases[] = {
        {"42 x", 42, "x"},
        {"  \n\t-695 x", -695, "x"},
        {"abc x", 0, "x"},  // a non-number is consumed whole
        {"- x", 0, "x"},
        {"99999999999 x", INT32_MAX, "x"},  // past the range: the nearest bound
        {"-99999999999 x", INT32_MIN, "x"},
        {"2147483647 x", INT32_MAX, "x"},
        {"+7 x", 7, "x"},
        {"12abc x", 12, "abc"},  // the number part is taken, the rest stays buffered
        {"中文 x", 0, "x"},
    };
    for (const IntCase& c : cases) {
        std::istringstream in(c.typed);
        EXPECT_EQ(readInt(in), c.value) << c.typed;
        EXPECT_EQ(readWord(in), c.next) << c.typed;
    }
}

TEST(ReadFloat, GeneralNumbersAndNonNumbers) {
    std::istringstream in("1.5 2 abc 0 x");
    EXPECT_FLOAT_EQ(readFloat(in), 1.5f);
    EXPECT_FLOAT_EQ(readFloat(in), 2.0f);
    EXPECT_FLOAT_EQ(readFloat(in), 0.0f);
    EXPECT_FLOAT_EQ(readFloat(in), 0.0f);
    EXPECT_EQ(readWord(in), "x");
}

TEST(ReadFloat, PastTheRangeReadsAsTheLargestMagnitude) {
    std::istringstream in("1e39 -1e39 3.4e38 x");
    EXPECT_EQ(readFloat(in), FLT_MAX);
    EXPECT_EQ(readFloat(in), -FLT_MAX);
    EXPECT_FLOAT_EQ(readFloat(in), 3.4e38f);  // the largest magnitudes within the range read as typed
    EXPECT_EQ(readWord(in), "x");
}

TEST(ReadFlag, ZeroIsFalseAnyOtherNumberTrue) {
    std::istringstream in("0 1 2 no");
    EXPECT_FALSE(readFlag(in));
    EXPECT_TRUE(readFlag(in));
    EXPECT_TRUE(readFlag(in));
    EXPECT_FALSE(readFlag(in));
}

TEST(ReadChar, TakesOneByteOfAChineseCharacter) {
    std::istringstream in("  \n中K");
    const std::string zhong = "中";
    ASSERT_EQ(zhong.size(), 2u);  // literals are GBK
    EXPECT_EQ(readChar(in), zhong[0]);
    EXPECT_EQ(readChar(in), zhong[1]);
    EXPECT_EQ(readChar(in), 'K');
}

TEST(InputEnd, EveryReadThrowsWhenOnlyBlanksAreLeft) {
    std::istringstream a("  \n "), b(""), c("\n"), d("\t");
    EXPECT_THROW(readChar(a), InputEnded);
    EXPECT_THROW(readWord(b), InputEnded);
    EXPECT_THROW(readInt(c), InputEnded);
    EXPECT_THROW(readFloat(d), InputEnded);
}

TEST(InputEnd, ThrowsAfterTheLastValueToo) {
    std::istringstream in("7");
    EXPECT_EQ(readInt(in), 7);
    EXPECT_THROW(readInt(in), InputEnded);
}

}  // namespace
}  // namespace quorvale
