// The Shell's profile records, the inbox, the start-up defaults and resets, and the data
// compression code that carries the profile from one run to the next.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace quorvale::shell {

// The user profile.
struct stu {
    std::string name;
    std::int32_t score = 0;
    bool gugao = false;              // advertisements on
    bool kaifa = false;              // developer options unlocked
    std::int32_t huiyuan_level = 0;  // membership level
};

// The adaptive-content stamp.
struct zsy {
    bool start_t_lock = false;  // the first-use time of this run is still to be stamped
    char start_t[100] = {};     // "YYYY-MM-DD hh:mm:ss"
};

// The display settings.
struct sz {
    float Pendrel = 0.0f;    // display style
    std::int32_t Orbel = 0;  // UI generation
};

// The currencies.
struct shop {
    std::int32_t coin = 0;
    std::int32_t diamond = 0;
};

// One inbox entry.
struct message {
    std::string in;  // text
    std::string re;  // sender
};

constexpr int kInboxEntries = 110;
constexpr int kInboxWrap = 100;  // the unread count wraps to 0 once it passes this

struct Profile {
    shell::stu stu;                                     // the user: name, score, advertisements, developer options
    shell::zsy zsy;                                     // the adaptive-content stamp
    shell::sz sz;                                       // the display settings
    shell::shop shop;                                   // coins and diamonds
    std::array<shell::message, kInboxEntries> message;  // the inbox
    std::int32_t message_index = 0;                     // unread count, and the entry the next message goes to
    bool yhl = false;                                   // the opening read a data compression code
    std::string banben = "built 226.4";                 // the version text shown under the logo
};

// Advances the unread count, wrapping to 0 past 100.
void message_add(Profile& p);

// Stores a message at the current write position, then advances it.
void addMessage(Profile& p, std::string_view text, std::string_view sender);

// The assignments made before the opening.
void startupDefaults(Profile& p);

// The assignments made right after the opening.
void startupResets(Profile& p);

// Sum of two profile amounts, held at the 32-bit bounds instead of overflowing.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);

// The data compression code line, "数据压缩码:" and the ten fields, with its line end.
std::string codeLine(const Profile& p);

// Reads the ten fields typed back by a returning user. A non-number stores 0 (a number past the
// range its bound) and the reading goes on; InputEnded propagates when the input ends.
void readCode(Profile& p, std::istream& in);

}  // namespace quorvale::shell
