// The Story game's script: 18 speaker lines, two pauses, three clears and a closing line.
#include "story/story.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvale::story {
namespace {

struct SpeakerLine {
    std::string_view who;
    std::string_view answer;
};

// All punctuation inside speakers and lines is ASCII; the only blank written is the one in "> ".
constexpr SpeakerLine kScript[] = {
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

constexpr std::string_view kClosingLine = "上述为剧情铺垫,期待游戏正式到来\n";
constexpr int kLineMs = 1000;
constexpr int kClosingMs = 2000;

// One speaker line, written whole so it shows at once, then a one-second wait.
void talk(Console& console, std::string_view who, std::string_view answer) {
    std::string line = "<";
    line += who;
    line += "> ";
    line += answer;
    line += '\n';
    console.write(line);
    console.sleep(kLineMs);
}

// Speaker lines first to last, counted from 1 as the dialogue numbers them.
void talkLines(Console& console, std::size_t first, std::size_t last) {
    for (std::size_t n = first; n <= last; ++n) talk(console, kScript[n - 1].who, kScript[n - 1].answer);
}

}  // namespace

int runStory(Console& console) {
    console.command("title Tarrowby");
    talkLines(console, 1, 5);
    console.command("pause");
    console.command("cls");
    talkLines(console, 6, 7);
    console.sleep(kLineMs);  // the screen clears by itself, no key needed
    console.command("cls");
    talkLines(console, 8, 18);
    console.command("pause");
    console.command("cls");
    console.write(kClosingLine);
    console.sleep(kClosingMs);
    return 0;
}

}  // namespace quorvale::story
