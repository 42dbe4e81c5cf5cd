// The Shell's profile: inbox, start-up assignments and the data compression code.
#include "shell/profile.h"

#include <cstdio>
#include <limits>

#include "console/input.h"

namespace quorvale::shell {

// The unread count only reaches 0 to 100 here. For example, 100 becomes 101, which is past
// kInboxWrap, so it becomes 0.
void message_add(Profile& p) {
    ++p.message_index;
    if (p.message_index > kInboxWrap) p.message_index = 0;
}

// The entry is written before the count advances. After a wrap, new messages overwrite the oldest
// entries from index 0.
void addMessage(Profile& p, std::string_view text, std::string_view sender) {
    shell::message& entry = p.message[static_cast<std::size_t>(p.message_index)];
    entry.in = text;
    entry.re = sender;
    message_add(p);
}

// These run before the opening. A returning user's readCode overwrites all four fields. A new user
// who refuses a choice keeps Pendrel 1 and Orbel 1.
void startupDefaults(Profile& p) {
    p.shop.coin = 0;
    p.shop.diamond = 0;
    p.sz.Pendrel = 1.0f;
    p.sz.Orbel = 1;
}

// These run after the opening, so the score, membership level, advertisement flag and developer
// flag read from a code are replaced here. Name, coins, diamonds and display settings keep their
// read values.
void startupResets(Profile& p) {
    p.zsy.start_t_lock = true;
    p.stu.score = 0;
    p.stu.huiyuan_level = 0;
    p.stu.gugao = true;
    p.stu.kaifa = false;
}

// The sum is taken in 64 bits, so it cannot overflow. For example, 2147483647 + 50 is held at
// 2147483647.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::string codeLine(const Profile& p) {
    char pendrel[32];
    // %g drops a zero fraction, so a Pendrel of 2.0f is written as "2".
    std::snprintf(pendrel, sizeof pendrel, "%g", static_cast<double>(p.sz.Pendrel));
    const auto field = [](std::int32_t v) { return " " + std::to_string(v); };
    return "数据压缩码:" + p.stu.name + field(p.shop.coin) + field(p.shop.diamond) + field(p.stu.huiyuan_level) +
           field(p.stu.kaifa ? 1 : 0) + field(p.stu.score) + field(p.sz.Orbel) + " " + pendrel +
           field(p.stu.huiyuan_level) + field(p.stu.gugao ? 1 : 0) + "\n";
}

// The field order must match codeLine exactly: name, coin, diamond, level, developer flag, score,
// Orbel, Pendrel, level, advertisement flag. The second level overwrites the first.
void readCode(Profile& p, std::istream& in) {
    p.stu.name = readWord(in);
    p.shop.coin = readInt(in);
    p.shop.diamond = readInt(in);
    p.stu.huiyuan_level = readInt(in);
    p.stu.kaifa = readFlag(in);
    p.stu.score = readInt(in);
    p.sz.Orbel = readInt(in);
    p.sz.Pendrel = readFloat(in);
    p.stu.huiyuan_level = readInt(in);
    p.stu.gugao = readFlag(in);
}

}  // namespace quorvale::shell
