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

TEST(ScreenRows, AWideCharacterThatDoesNotFitStartsTheNextRow) {
    const struct {
        const char* line;
        int columns;
        int rows;
    } cases[] = {
        {"", 10, 1},      {"abc", 3, 1},                      // filled to the last column: no row more
        {"abcd", 3, 2},   {"ab中", 3, 2},                     // the character would straddle the edge
        {"中中中", 5, 2}, {"中中", 4, 1}, {"abcdefg", 1, 4},  // no screen is narrower than one Chinese character
    };
    for (const auto& c : cases) EXPECT_EQ(screenRows(c.line, c.columns), c.rows) << c.line << " at " << c.columns;
}

TEST(LayoutBox, OkCancelWithIconAndTwoLines) {
    const std::vector<std::string> expected = {
        "+- 标题 ----------+", "|                 |", "|  (?) 第一行     |", "|      第二行     |",
        "|                 |", "|  [确定] [取消]  |", "+-----------------+",
    };
    const BoxLayout layout = layoutBox("第一行\n第二行", "标题", box::kOkCancel | box::kIconQuestion, 80, 24);
    EXPECT_EQ(layout.lines, expected);
    ASSERT_EQ(layout.buttonRow, 5u);
    const std::string& row = layout.lines[layout.buttonRow];
    EXPECT_EQ(row.substr(buttonSpan(layout, BoxButton::Ok).offset, buttonSpan(layout, BoxButton::Ok).length), "[确定]");
    EXPECT_EQ(row.substr(buttonSpan(layout, BoxButton::Cancel).offset, buttonSpan(layout, BoxButton::Cancel).length),
              "[取消]");
}

TEST(LayoutBox, OkOnlyWithoutIconTakesTheWidthOfItsText) {
    const std::vector<std::string> expected = {
        "+- 警告 ----------+", "|                 |", "|  没有这个选项!  |",
        "|                 |", "|     [确定]      |", "+-----------------+",
    };
    const BoxLayout layout = layoutBox("没有这个选项!", "警告", box::kOk, 80, 24);
    EXPECT_EQ(layout.lines, expected);
    // Cancel names the only button there is.
    const BoxButtonSpan cancel = buttonSpan(layout, BoxButton::Cancel);
    EXPECT_EQ(layout.lines[4].substr(cancel.offset, cancel.length), "[确定]");
}

TEST(LayoutBox, EmptyCaptionAndControlBytesKeepTheFrameStraight) {
    const std::vector<std::string> lines = layoutBox("a\tb\r\n", "", box::kOk | box::kIconInformation, 80, 24).lines;
    const std::vector<std::string> expected = {
        "+-----------+", "|           |", "|  (i) a b  |",
        "|           |",  // the empty line after the final line feed
        "|           |", "|  [确定]   |", "+-----------+",
    };
    EXPECT_EQ(lines, expected);
}

// A box that does not fit drops its frame and blanks: caption, each text line whole, buttons last.
TEST(LayoutBox, ABoxThatDoesNotFitKeepsEveryLineWholeAndEndsWithItsButtons) {
    const std::string address = "https://downloads.example.com/download/Quorvalevovaz226.5-setup-wizard.exe";
    const std::string help = "第一行\n第二行\n第三行\n第四行\n第五行";
    const struct {
        const char* name;
        std::string text;
        const char* caption;
        unsigned type;
        int columns;
        int rows;
        std::vector<std::string> lines;
    } cases[] = {
        {"too wide",
         "无法打开:\n" + address,
         "错误",
         box::kOk | box::kIconError,
         60,
         24,
         {"-- 错误 --", "(x) 无法打开:", "    " + address, "  [确定]"}},
        {"too tall",
         help,
         "Help",
         box::kOk,
         80,
         8,
         {"-- Help --", "第一行", "第二行", "第三行", "第四行", "第五行", "  [确定]"}},
        {"one row short",
         help,
         "Help",
         box::kOkCancel,
         80,
         9,
         {"-- Help --", "第一行", "第二行", "第三行", "第四行", "第五行", "  [确定] [取消]"}},
        {"caption too wide",
         "a",
         "很长很长很长的标题",
         box::kOk,
         20,
         24,
         {"-- 很长很长很长的标题 --", "a", "  [确定]"}},
        {"narrower than the buttons", "", "", box::kOkCancel, 12, 24, {"", "  [确定] [取消]"}},
    };
    for (const auto& c : cases) {
        const BoxLayout layout = layoutBox(c.text, c.caption, c.type, c.columns, c.rows);
        EXPECT_EQ(layout.lines, c.lines) << c.name;
        EXPECT_EQ(layout.buttonRow, layout.lines.size() - 1) << c.name;
        const BoxButtonSpan ok = buttonSpan(layout, BoxButton::Ok);
        EXPECT_EQ(layout.lines.back().substr(ok.offset, ok.length), "[确定]") << c.name;
    }
    // Exactly as wide and as tall as the terminal still takes the frame; a column less does not.
    EXPECT_EQ(layoutBox(help, "Help", box::kOkCancel, 19, 10).lines.front(), "+- Help ----------+");
    EXPECT_EQ(layoutBox(help, "Help", box::kOkCancel, 18, 10).lines.front(), "-- Help --");
}

TEST(BoxStep, KeysMoveTheFocusAndPressButtonsAsInAWindowsBox) {
    constexpr BoxButton ok = BoxButton::Ok;
    constexpr BoxButton cancel = BoxButton::Cancel;
    constexpr std::optional<int> none = std::nullopt;
    const struct {
        BoxKey key;
        char character;
        bool okCancel;
        BoxButton focus;
        std::optional<int> answer;
        BoxButton focusAfter;
    } cases[] = {
        // Enter and Space press the button in focus.
        {BoxKey::Enter, '\0', true, ok, box::kAnswerOk, ok},
        {BoxKey::Enter, '\0', true, cancel, box::kAnswerCancel, cancel},
        {BoxKey::Character, ' ', true, ok, box::kAnswerOk, ok},
        {BoxKey::Character, ' ', true, cancel, box::kAnswerCancel, cancel},
        {BoxKey::Enter, '\0', false, ok, box::kAnswerOk, ok},
        {BoxKey::Character, ' ', false, ok, box::kAnswerOk, ok},
        // The focus moves round the row, both ways; a lone button keeps it.
        {BoxKey::Tab, '\t', true, ok, none, cancel},
        {BoxKey::Tab, '\t', true, cancel, none, ok},
        {BoxKey::ShiftTab, '\0', true, ok, none, cancel},
        {BoxKey::Right, '\0', true, ok, none, cancel},
        {BoxKey::Left, '\0', true, cancel, none, ok},
        {BoxKey::Left, '\0', true, ok, none, cancel},
        {BoxKey::Tab, '\t', false, ok, none, ok},
        {BoxKey::Right, '\0', false, ok, none, ok},
        // Esc is Cancel wherever the focus is, and OK where OK is the only button.
        {BoxKey::Escape, '\0', true, ok, box::kAnswerCancel, ok},
        {BoxKey::Escape, '\0', false, ok, box::kAnswerOk, ok},
        // y and n are shortcuts whatever has the focus; n means nothing without a Cancel button.
        {BoxKey::Character, 'y', true, cancel, box::kAnswerOk, cancel},
        {BoxKey::Character, 'Y', true, ok, box::kAnswerOk, ok},
        {BoxKey::Character, 'n', true, ok, box::kAnswerCancel, ok},
        {BoxKey::Character, 'N', true, ok, box::kAnswerCancel, ok},
        {BoxKey::Character, 'y', false, ok, box::kAnswerOk, ok},
        {BoxKey::Character, 'n', false, ok, none, ok},
        // Everything else is ignored, in an OK-only box too.
        {BoxKey::Character, 'x', true, cancel, none, cancel},
        {BoxKey::Character, 'q', false, ok, none, ok},
        {BoxKey::Other, 'y', true, ok, none, ok},
        {BoxKey::Other, '\0', false, ok, none, ok},
    };
    for (const auto& c : cases) {
        const BoxStep step = boxStep(c.key, c.character, c.okCancel, c.focus);
        const std::string what = "key " + std::to_string(static_cast<int>(c.key)) + " '" + c.character + "' " +
                                 (c.okCancel ? "OK/Cancel" : "OK") + " focus " +
                                 std::to_string(static_cast<int>(c.focus));
        EXPECT_EQ(step.answer, c.answer) << what;
        EXPECT_EQ(step.focus, c.focusAfter) << what;
    }
}

}  // namespace
}  // namespace quorvale
