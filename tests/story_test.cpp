// The Story game as one whole run: every line, command and wait in order.
#include "story/story.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "console/scripted_console.h"

namespace quorvale {
namespace {

struct Line {
    const char* who;
    const char* answer;
};

const Line kLines[] = {
    {"系统", "你好,虽然我不知道你叫什么,但我是你的助手"},
    {"Wobbet", "如你所见,前方有一个人在殴打一只猴子!"},
    {"我", "Wobbet,你有叉子吗?"},
    {"Wobbet", "我没有"},
    {"系统", "我有叉子"},
    {"???", "你个懒鸭子,你想管那个殴打猴子的人,没门"},
    {"系统", "使用叉子攻击???"},
    {"系统", "你击败了???,他是Brannoc"},
    {"系统", "获得奖励:牛皮大衣[稀有],+3护甲值,+0盔甲韧性"},
    {"Wobbet", "我的好朋友Fennow加入了我们"},
    {"系统", "人物列表:你[我],你的系统[系统],Wobbet,Fennow和Gorwen"},
    {"我", "Gorwen是谁"},
    {"系统", "Gorwen是我的好伙伴"},
    {"Gorwen", "我是Gorwen,我有一个技能,CD:2s,可对半径225m内的敌军造成伤害"},
    {"系统", "管理员已设置为Wobbet"},
    {"我", "我拉个朋友Lunnet"},
    {"Wobbet(管理员)", "Lunnet已加入小组"},
    {"系统", "人物列表:你[我],你的系统[系统],Wobbet,Fennow,Gorwen和Lunnet"},
};

std::string spoken(int first, int last) {
    std::string out;
    for (int n = first; n <= last; ++n) {
        out += std::string("<") + kLines[n - 1].who + "> " + kLines[n - 1].answer + "\n[sleep 1000]";
    }
    return out;
}

TEST(Story, PlaysTheWholeScriptAndReadsNothing) {
    ASSERT_EQ(std::size(kLines), 18u);
    const std::string typed = "A\n1\n";
    ScriptedConsole console(typed);

    EXPECT_EQ(story::runStory(console), 0);

    EXPECT_EQ(console.transcript(), "[title Tarrowby]" + spoken(1, 5) + "[pause][cls]" + spoken(6, 7) +
                                        "[sleep 1000][cls]" + spoken(8, 18) + "[pause][cls]" +
                                        "上述为剧情铺垫,期待游戏正式到来\n[sleep 2000]");
    EXPECT_EQ(console.totalSleepMs(), 21000);

    // Every speaker line is one write, shown whole before its wait.
    int writes = 0;
    for (const ScriptedConsole::Event& e : console.events()) writes += e.kind == ScriptedConsole::Kind::Write;
    EXPECT_EQ(writes, 19);

    // Typed keys stay unread: only the console's pause takes a key.
    const std::string left(std::istreambuf_iterator<char>(console.in()), {});
    EXPECT_EQ(left, typed);
}

}  // namespace
}  // namespace quorvale
