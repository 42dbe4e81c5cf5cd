// The adaptive-content page (J) and its first-use stamp, and the inbox page (K).
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace quorvale::testing {
namespace {

const std::string kReturningTom = "B\nTom 200 10 0 0 0 1 1 0 1\n";

// The stamps shown by every visit of J, in order.
std::vector<std::string> stamps(const ShellRun& run) {
    const std::string label = "开始使用自适应内容时间:";
    const std::string t = run.transcript();
    std::vector<std::string> found;
    for (std::size_t at = t.find(label); at != std::string::npos; at = t.find(label, at + 1)) {
        const std::size_t from = at + label.size();
        found.push_back(t.substr(from, t.find('\n', from) - from));
    }
    return found;
}

TEST(AdaptiveContent, PageIsExact) {
    // The opening of a returning user takes 8.4 s of the virtual clock.
    ShellRun run(kReturningTom + "J\n");
    EXPECT_EQ(run.firstPage(),
              "[title Quorvale - 自适应内容][cls]开始使用自适应内容时间:2025-06-15 09:05:11\n[pause][cls]" + header(0) +
                  kPrompt);
}

TEST(AdaptiveContent, StampIsFixedWithinARunAndNewInTheNext) {
    // The chat page between the visits lets the clock run on for several seconds.
    ShellRun first(kReturningTom + "J\nF x\nJ\n");
    EXPECT_EQ(stamps(first), (std::vector<std::string>{"2025-06-15 09:05:11", "2025-06-15 09:05:11"}));

    ShellRun next(kReturningTom + "J\n", {}, testSettings(), kJune15 + 25 * 3600);
    EXPECT_EQ(stamps(next), (std::vector<std::string>{"2025-06-16 10:05:11"}));
}

TEST(AdaptiveContent, UnknownLocalTimeStampsZeros) {
    // So far past the epoch that the local calendar cannot hold the year.
    const std::time_t beyondTheCalendar = static_cast<std::time_t>(1) << 62;
    ShellRun run(kReturningTom + "J\n", {}, testSettings(), beyondTheCalendar);
    EXPECT_EQ(stamps(run), (std::vector<std::string>{"0000-00-00 00:00:00"}));
}

// The inbox page with the given lines under its heading, and the header it leaves.
std::string inboxPage(const std::string& lines) {
    return std::string(kPrompt) + "[title Quorvale - 信息][cls]----------信息----------\n" + lines + "[pause][cls]" +
           header(0) + kPrompt;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::string kWelcome = "欢迎使用Quorvale!     Talvyr\n";
const std::string kChatMessage = "欢迎再来Halvex网!     Talvyr\n";
const std::string kEmpty = "      这里空空如也~     \n";

struct InboxCase {
    const char* what;
    std::string input;
    std::string lastListing;  // what the last visit of K lists
    int unreadBefore;         // the header's count right before that visit
};

TEST(Inbox, ListsTheUnreadMessagesThenMarksThemRead) {
    const InboxCase cases[] = {
        {"new user", newUser("Tom", 'A', 'A', "K\n"), kWelcome, 1},
        {"returning user", kReturningTom + "K\n", kEmpty, 0},
        {"after a chat visit", newUser("Tom", 'A', 'A', "F x\nK\n"), kWelcome + kChatMessage, 2},
        {"second visit in a row", newUser("Tom", 'A', 'A', "K\nK\n"), kEmpty, 0},
        {"old entries are overwritten from entry 0", newUser("Tom", 'A', 'A', "K\nF x\nK\n"), kChatMessage, 1},
        {"100 unread", newUser("Tom", 'A', 'A', repeated("F x\n", 99) + "K\n"), kWelcome + repeated(kChatMessage, 99),
         100},
        {"the 101st message wraps the count", newUser("Tom", 'A', 'A', repeated("F x\n", 100) + "K\n"), kEmpty, 0},
    };
    for (const InboxCase& c : cases) {
        ShellRun run(c.input);
        const std::string t = run.transcript();
        // Input ends at the next prompt, so the code line closes the transcript.
        const std::string tail = header(c.unreadBefore) + inboxPage(c.lastListing) + "\n" + run.lastCodeLine() + "\n";
        ASSERT_GE(t.size(), tail.size()) << c.what;
        EXPECT_EQ(t.substr(t.size() - tail.size()), tail) << c.what;
    }
}

}  // namespace
}  // namespace quorvale::testing
