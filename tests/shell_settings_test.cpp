// The settings page (H) with the developer password and the advertisement switch, the
// flashlight (I) and standby (G) with its human check.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "text_match.h"

namespace quorvale::testing {
namespace {

// The settings menu as the scripted console records it: bracketed entries are console events such
// as the title command and screen clears, and the rest is written text.
const std::string kSettingsMenu = "[title Quorvale - 设置][cls]A......常规选项\nB......开发者选项(*需要权限)\n请选择\n";
const std::string kGeneralOptions = "[cls]常规选项\nA......白日模式\nB......深色模式\n请选择\n[cls]";
// These keys open settings, choose the developer options and type the password the test settings
// hold. With OK on the password box, they unlock the developer options for the rest of the run.
const std::string kUnlock = "H\nB\n6157\n";

// The settings page as shown from the prompt back to the next prompt.
std::string settingsVisit(const std::string& middle, int unread = 1) {
    // Every visit ends with the pause, clear, header and prompt. The unread count defaults to 1
    // because a new user's header shows one unread message.
    return std::string(kPrompt) + kSettingsMenu + middle + "[pause][cls]" + header(unread) + kPrompt;
}

// Upper-case A opens the general options, where A and B set the colours and anything else warns.
// Lower-case letters and unknown letters on the settings menu print nothing and go straight to the
// pause.
TEST(SettingsPage, GeneralOptionsAndOtherChoices) {
    const struct {
        const char* typed;
        std::string middle;
    } cases[] = {
        {"A\nA\n", kGeneralOptions + "[color 70][cls]"},
        {"A\nB\n", kGeneralOptions + "[color 07][cls]"},
        {"A\nb\n", kGeneralOptions + "[box 警告|没有这个选项!] -> OK"},
        {"a\n", ""},
        {"b\n", ""},
        {"X\n", ""},
    };
    for (const auto& c : cases) {
        // Each case starts a new user who takes A at both first-run questions, then opens settings
        // with H before the typed keys.
        ShellRun run(newUser("Tom", 'A', 'A', std::string("H\n") + c.typed));
        EXPECT_TRUE(hasText(run.transcript(), settingsVisit(c.middle))) << c.typed;
    }
}

TEST(SettingsPage, PasswordCheckScreens) {
    // Both boxes come before the password is read. The first only informs; the second takes the
    // scripted answer that each case appends after its arrow.
    const std::string boxes = "[box 开发者模式|你没有权限!] -> OK[box 安全验证|你需要键入密码!] -> ";
    // The first visit unlocks. The second H and B go directly to the developer options, which show
    // adverts as YES.
    ShellRun right(newUser("Tom", 'A', 'A', kUnlock + "H\nB\n"), {kOk});
    // Nothing shows that the password was right; the options open at the next visit.
    EXPECT_TRUE(hasText(right.transcript(), settingsVisit(boxes + "OK密码?\n[hide input][show input]") + kSettingsMenu +
                                                "[cls]开发者选项\nA.广告推荐  YES\n请选择\n"));

    ShellRun cancelled(newUser("Tom", 'A', 'A', "H\nB\n"), {kCancel});
    EXPECT_TRUE(hasText(cancelled.transcript(), settingsVisit(boxes + "Cancel")));
    // Cancel on the password box skips the password read, so the visit goes straight to the pause.
    EXPECT_TRUE(lacksText(cancelled.transcript(), "密码?"));
}

struct PasswordCase {
    const char* what;
    std::string password;  // the developer password setting
    std::string typed;     // after H and B
    int answer;            // of "你需要键入密码!"
    bool unlocked;
};

TEST(SettingsPage, DeveloperPasswordIsComparedWholeAndExactly) {
    // The comparison is exact and case-sensitive against the configured password. Only the first
    // whitespace-separated word typed is read, so the right password followed by another word
    // still unlocks.
    const PasswordCase cases[] = {
        {"right", "6157", "6157\n", kOk, true},
        {"wrong", "6157", "6158\n", kOk, false},
        {"extra characters", "6157", "61577\n", kOk, false},
        {"Cancel", "6157", "", kCancel, false},
        {"followed by a second word", "6157", "6157 K\n", kOk, true},
        {"the setting, not a literal", "Kq61", "Kq61\n", kOk, true},
        {"the default does not open another setting", "Kq61", "6157\n", kOk, false},
        {"wrong case", "Kq61", "kq61\n", kOk, false},
        {"wrong case, upper", "Kq61", "KQ61\n", kOk, false},
    };
    for (const PasswordCase& c : cases) {
        Settings s = testSettings();
        s.developerPassword = c.password;
        // The trailing B closes the shell so that the code line is written. Its fifth field is 1
        // only when the developer options were unlocked.
        ShellRun run(newUser("Tom", 'A', 'A', "H\nB\n" + c.typed + "B\n"), {c.answer}, s);
        EXPECT_EQ(run.lastCodeLine(), std::string("数据压缩码:Tom 200 10 0 ") + (c.unlocked ? "1" : "0") + " 0 1 1 0 1")
            << c.what;
    }
    // The second word stays buffered and runs as the next command.
    ShellRun run(newUser("Tom", 'A', 'A', "H\nB\n6157 K\n"), {kOk});
    // The leftover K is read at the next prompt and opens the info page exactly once, with nothing
    // typed in between.
    EXPECT_EQ(run.count(std::string("[show input][pause][cls]") + header(1) + kPrompt + "[title Quorvale - 信息]"), 1);
}

// The developer options show the current state and choosing A flips it. One visit shows YES and
// leaves the last field 0. Two visits show YES then NO and leave it 1 again. No visit leaves the
// default 1.
TEST(SettingsPage, AdvertisementSwitch) {
    const struct {
        int switches;
        int yesShown;
        int noShown;
        const char* gugao;  // the code's last field
    } cases[] = {{0, 0, 0, "1"}, {1, 1, 0, "0"}, {2, 1, 1, "1"}};
    for (const auto& c : cases) {
        std::string input = kUnlock;
        for (int i = 0; i < c.switches; ++i) input += "H\nB\nA\n";
        ShellRun run(newUser("Tom", 'A', 'A', input + "B\n"), {kOk});
        EXPECT_EQ(run.lastCodeLine(), std::string("数据压缩码:Tom 200 10 0 1 0 1 1 0 ") + c.gugao) << c.switches;
        EXPECT_EQ(run.count("开发者选项\nA.广告推荐  YES\n请选择\n[cls][pause]"), c.yesShown) << c.switches;
        EXPECT_EQ(run.count("开发者选项\nA.广告推荐  NO\n请选择\n[cls][pause]"), c.noShown) << c.switches;
    }
    // Any other choice on the developer options changes nothing.
    ShellRun other(newUser("Tom", 'A', 'A', kUnlock + "H\nB\na\nB\n"), {kOk});
    // Lower-case a is not the switch, so the last field keeps its default 1.
    EXPECT_EQ(other.lastCodeLine(), "数据压缩码:Tom 200 10 0 1 0 1 1 0 1");
}

TEST(Flashlight, AlwaysEndsInDarkMode) {
    // H, A, A first selects the light colours (color 70), so the flashlight's closing color 07 is
    // a real change of mode.
    ShellRun run(newUser("Tom", 'A', 'A', "H\nA\nA\nI\n"));
    EXPECT_TRUE(hasText(
        run.transcript(),
        std::string(kPrompt) + "[title Quorvale - 手电筒][cls][color 7f][pause][cls][color 07]" + header(1) + kPrompt));
    const std::vector<std::string> commands = run.con.commands();
    std::vector<std::string> colours;
    for (const std::string& c : commands) {
        // rfind at position 0 is a prefix test: only commands starting with color are kept, in the
        // order they were issued.
        if (c.rfind("color", 0) == 0) colours.push_back(c);
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"color 70", "color 7f", "color 07"}));
}

const std::string kStandby =
    std::string(kPrompt) + "[title Quorvale - 待机][cls]正在准备...\n[sleep 1000][cls]准备就绪!\n[pause]";
// Standby shows this box only while the code line's last field is 1, as
// NoAdvertisementWhileTheyAreOff checks.
const std::string kAdvert = "[box 广告|Karrowmoot永远陪伴!] -> OK";
const std::string kHumanCheck = "[box 人机验证|我是人类?\n(确定 = 是,取消 = 否)] -> ";

TEST(Standby, HumanCheck) {
    ShellRun human(newUser("Tom", 'A', 'A', "G\nB\n"), {kOk});
    EXPECT_TRUE(hasText(human.transcript(), kStandby + kAdvert + kHumanCheck + "OK[cls]" + header(1) + kPrompt));
    EXPECT_EQ(human.lastCodeLine(), "数据压缩码:Tom 200 10 0 0 0 1 1 0 1");

    // Refused: the Shell ends at once, without a code line and without reading on.
    ShellRun robot(newUser("Tom", 'A', 'A', "G\nB\n"), {kCancel});
    const std::string t = robot.transcript();
    const std::string end = kStandby + kAdvert + kHumanCheck + "Cancel[box 人机验证|你不是人类!] -> OK";
    // Without this guard, t.size() - end.size() would wrap around and substr would throw instead
    // of failing the test.
    ASSERT_GE(t.size(), end.size());
    EXPECT_EQ(t.substr(t.size() - end.size()), end);
    EXPECT_EQ(robot.status, 0);
    // A refusal still exits with status 0, but no code line is written, so the profile is not
    // saved.
    EXPECT_EQ(robot.lastCodeLine(), "");
}

// With no terminal, console or desktop to ask, nobody refused: the Shell ends as refused, but the code
// line keeps the profile.
TEST(Standby, HumanCheckNobodyCouldBeAskedKeepsTheProfile) {
    // kUnasked is the answer when no box could be shown. The transcript records it as unasked, and
    // the code line still follows the refusal box.
    ShellRun run(newUser("Tom", 'A', 'A', "G\nB\n"), {kUnasked});
    const std::string t = run.transcript();
    const std::string end = kStandby + kAdvert + kHumanCheck + "unasked[box 人机验证|你不是人类!] -> OK\n" +
                            "数据压缩码:Tom 200 10 0 0 0 1 1 0 1\n";
    ASSERT_GE(t.size(), end.size());
    EXPECT_EQ(t.substr(t.size() - end.size()), end);
    EXPECT_EQ(run.status, 0);
}

TEST(Standby, NoAdvertisementWhileTheyAreOff) {
    // The first OK answers the password box and the second answers the human check. The advert was
    // switched off before standby.
    ShellRun run(newUser("Tom", 'A', 'A', kUnlock + "H\nB\nA\nG\n"), {kOk, kOk});
    EXPECT_TRUE(hasText(run.transcript(), kStandby + kHumanCheck + "OK"));
    EXPECT_TRUE(lacksText(run.transcript(), kAdvert));
}

}  // namespace
}  // namespace quorvale::testing
