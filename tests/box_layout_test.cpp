// Layout of the message box drawn as text (terminal, console without a desktop): frame, caption, lines, buttons.
#include "console/box_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace quorvale {
namespace {

TEST(GbkColumns, ChineseCharactersTakeTwoColumns) {
    EXPECT_EQ(gbkColumns(""), 0);
    EXPECT_EQ(gbkColumns("abc"), 3);
    EXPECT_EQ(gbkColumns("没有这个选项!"), 13);
    EXPECT_EQ(gbkColumns("\xd6"), 1);  // a lead byte alone shows as one "?"
}

TEST(LayoutBox, OkCancelWithIconAndTwoLines) {
    const std::vector<std::string> expected = {
        "+- 标题 ----------+", "|                 |", "|  (?) 第一行     |", "|      第二行     |",
        "|                 |", "|  [确定] [取消]  |", "+-----------------+",
    };
    EXPECT_EQ(layoutBox("第一行\n第二行", "标题", box::kOkCancel | box::kIconQuestion, 80), expected);
}

TEST(LayoutBox, OkOnlyWithoutIconTakesTheWidthOfItsText) {
    const std::vector<std::string> expected = {
        "+- 警告 ----------+", "|                 |", "|  没有这个选项!  |",
        "|                 |", "|     [确定]      |", "+-----------------+",
    };
    EXPECT_EQ(layoutBox("没有这个选项!", "警告", box::kOk, 80), expected);
}

TEST(LayoutBox, NarrowTerminalBreaksLinesBetweenCharactersAndClipsTheCaption) {
    const std::vector<std::string> lines =
        layoutBox("一二三四五六七八九十abc", "很长很长很长的标题", box::kOk | box::kIconError, 20);
    for (const std::string& line : lines) EXPECT_EQ(gbkColumns(line), 20) << line;
    EXPECT_EQ(lines[0], "+- 很长很长很长 ---+");
    EXPECT_EQ(lines[2], "|  (x) 一二三四五  |");
    EXPECT_EQ(lines[3], "|      六七八九十  |");
    EXPECT_EQ(lines[4], "|      abc         |");
}

TEST(LayoutBox, EmptyCaptionAndControlBytesKeepTheFrameStraight) {
    const std::vector<std::string> lines = layoutBox("a\tb\r\n", "", box::kOk | box::kIconInformation, 80);
    const std::vector<std::string> expected = {
        "+-----------+", "|           |", "|  (i) a b  |",
        "|           |",  // the empty line after the final line feed
        "|           |", "|  [确定]   |", "+-----------+",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace quorvale
