// The message box drawn as text (terminal, console without a desktop): its layout (frame, caption, lines,
// buttons) and the keys that answer it.
#include "console/box_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/box_answer.h"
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

TEST(BoxAnswer, OkCancelTakesEnterYEscOrNAndIgnoresTheRestOkOnlyTakesAnyKey) {
    const struct {
        BoxKey key;
        char character;
        bool okCancel;
        std::optional<int> answer;
    } cases[] = {
        {BoxKey::Enter, '\0', true, box::kAnswerOk},        {BoxKey::Character, 'y', true, box::kAnswerOk},
        {BoxKey::Character, 'Y', true, box::kAnswerOk},     {BoxKey::Escape, '\0', true, box::kAnswerCancel},
        {BoxKey::Character, 'n', true, box::kAnswerCancel}, {BoxKey::Character, 'N', true, box::kAnswerCancel},
        {BoxKey::Character, 'x', true, std::nullopt},       {BoxKey::Other, 'y', true, std::nullopt},
        {BoxKey::Escape, '\0', false, box::kAnswerOk},      {BoxKey::Other, '\0', false, box::kAnswerOk},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(boxAnswer(c.key, c.character, c.okCancel), c.answer)
            << static_cast<int>(c.key) << " '" << c.character << "' " << (c.okCancel ? "OK/Cancel" : "OK");
    }
}

}  // namespace
}  // namespace quorvale
