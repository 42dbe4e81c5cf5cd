// The user page (O): its menu, the format and the administrator sign-in.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "text_match.h"

namespace quorvale::testing {
namespace {

// The user page's menu for the given name. The final [cls] comes after the choice is read, so a
// refusal box follows directly.
std::string userMenu(const std::string& name = "Tom") {
    return std::string(kPrompt) + "[title Quorvale - 用户][cls]" + name +
           "的个人主页\nA.格式化当前用户\nB.认证为管理员\n下一步操作:\n[cls]";
}

TEST(UserPage, OtherChoicesAreRefused) {
    for (const char* typed : {"a", "b", "X", "1"}) {
        // Lower-case letters and other keys get the warning box and return to the header with no
        // pause.
        ShellRun run(newUser("Tom", 'A', 'A', std::string("O\n") + typed + "\n"));
        EXPECT_TRUE(hasText(run.transcript(), userMenu() + "[box 警告|没有这个选项!] -> OK" + header(1) + kPrompt))
            << typed;
    }
}

// Ten steps of 10 percent each, five deleting and then five writing, each followed by a 500 ms
// sleep: 5 s in all.
const std::string kProgress =
    "/#\n已完成:10%\n删除信息...\n[sleep 500][cls]"
    "/##\n已完成:20%\n删除信息...\n[sleep 500][cls]"
    "/###\n已完成:30%\n删除信息...\n[sleep 500][cls]"
    "/####\n已完成:40%\n删除信息...\n[sleep 500][cls]"
    "/#####\n已完成:50%\n删除信息...\n[sleep 500][cls]"
    "/######\n已完成:60%\n写入信息...\n[sleep 500][cls]"
    "/#######\n已完成:70%\n写入信息...\n[sleep 500][cls]"
    "/########\n已完成:80%\n写入信息...\n[sleep 500][cls]"
    "/#########\n已完成:90%\n写入信息...\n[sleep 500][cls]"
    "/##########\n已完成:100%\n写入信息...\n[sleep 500][cls]";

TEST(Format, ConfirmedProgressAndCompletion) {
    ShellRun run(newUser("Tom", 'A', 'A', "O\nA\nB\n"), {kOk});
    EXPECT_TRUE(hasText(run.transcript(), userMenu() + "[box 格式化|是否格式化?] -> OK" + kProgress +
                                              "[box 格式化|格式化完毕!] -> OK" + header(1) + kPrompt));
    // The name and the unread messages stay.
    EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Tom 0 0 0 0 0 0 0 0 0");
    std::vector<unsigned> types;
    for (const ScriptedConsole::Event& e : run.con.events()) {
        if (e.kind == ScriptedConsole::Kind::Box && e.caption == "格式化") types.push_back(e.type);
    }
    // The confirmation asks with OK/Cancel and a question icon; the completion only informs with
    // OK.
    EXPECT_EQ(types, (std::vector<unsigned>{box::kOkCancel | box::kIconQuestion, box::kOk | box::kIconInformation}));
}

TEST(Format, CancelChangesNothing) {
    // The first OK unlocks the developer options. Cancel on the format question then leaves them
    // unlocked, with the fifth field still 1.
    ShellRun run(newUser("Tom", 'A', 'A', "H\nB\n6157\nO\nA\nB\n"), {kOk, kCancel});
    EXPECT_TRUE(hasText(run.transcript(), userMenu() + "[box 格式化|是否格式化?] -> Cancel" + header(1) + kPrompt));
    EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Tom 200 10 0 1 0 1 1 0 1");
}

TEST(Format, LocksTheDeveloperOptionsStopsAdvertsAndKeepsTheStamp) {
    // Unlocked before the format; after it the settings ask for the password again, standby
    // shows no advertisement, and the adaptive-content stamp is the one made before.
    const std::string input = "J\nH\nB\n6157\nG\nO\nA\nF x\nJ\nG\nH\nB\nB\n";
    // The answers cover, in order: the password box, the first human check, the format question,
    // the second human check, and Cancel on the password box after the format.
    ShellRun run(newUser("Tom", 'A', 'A', input), {kOk, kOk, kOk, kOk, kCancel});
    EXPECT_EQ(run.count("[box 广告|Karrowmoot永远陪伴!]"), 1);
    EXPECT_EQ(run.count("[box 开发者模式|你没有权限!]"), 2);
    const std::string label = "开始使用自适应内容时间:";
    const std::string t = run.transcript();
    const std::size_t first = t.find(label);
    const std::size_t second = t.rfind(label);
    ASSERT_NE(first, second);
    // The 19 bytes after each stamp label are compared, so the adaptive-content time made before
    // the format is still shown after it.
    EXPECT_EQ(t.substr(first, label.size() + 19), t.substr(second, label.size() + 19));
    EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Tom 0 0 0 0 0 0 0 0 0");
    // header(2) before the second adaptive-content visit shows the format kept the unread count.
    EXPECT_EQ(run.count(header(2) + kPrompt + "[title Quorvale - 自适应内容]"), 1);  // the unread count kept
}

TEST(Format, QuizShowsNoAdvertisementAfterwards) {
    ShellRun run(newUser("Tom", 'A', 'A', "D\n0\nO\nA\nD\n0\n"), {kOk});
    // The quiz runs once before and once after the format. The advert appears once in the run,
    // tied to the first quiz.
    EXPECT_EQ(run.count("[title Quorvale - 数学]"), 2);
    EXPECT_EQ(run.count("[box 广告|Karrowmoot永远陪伴!]"), 1);  // only the quiz before the format
}

// The rules are shown and then a 5000 ms wait passes before the sign-in asks for a name.
const std::string kRules =
    "5秒后认为您同意并允许执行用户守则\n1.作为管理员,你不应该破坏Quorvale\n2.此功能只有特定用户可使用\n"
    "3.该功能需要密码\n4.你也可以认证为根管理员\n[sleep 5000][cls]";

TEST(SignIn, PageIsExact) {
    // Both words on one line: the password read does not wait.
    ShellRun run(newUser("Tom", 'A', 'A', "O\nB\nQELT qurel\n"));
    EXPECT_EQ(kPrompt + run.firstPage(),
              userMenu() + kRules +
                  "用户名:密码:[hide input][show input]你被认证为管理员!\n3秒后回到主城\n[sleep 3000][cls]" +
                  header(1) + kPrompt);
    ShellRun refused(newUser("Tom", 'A', 'A', "O\nB\nQELT\nwrong\n"));
    EXPECT_EQ(kPrompt + refused.firstPage(),
              userMenu() + kRules +
                  "用户名:密码:[hide input][show input]用户名或密码错误!\n3秒后回到主城\n[sleep 3000][cls]" +
                  header(1) + kPrompt);
}

struct SignInCase {
    const char* name;
    const char* password;
    const char* newName;  // the profile name afterwards
    int admin;            // announcements shown
    int rootAdmin;
};

// Both names and passwords must match exactly, case included. The admin password adds -Admin to
// the typed name and the root password adds -RootAdmin; a password that is one of the names is
// refused.
TEST(SignIn, AcceptsEitherNameWithEitherPasswordExactly) {
    const SignInCase cases[] = {
        {"QELT", "qurel", "QELT-Admin", 1, 0},
        {"MOBRA", "qurel", "MOBRA-Admin", 1, 0},
        {"QELT", "tessfarow", "QELT-RootAdmin", 0, 1},
        {"MOBRA", "tessfarow", "MOBRA-RootAdmin", 0, 1},
        {"qelt", "qurel", "Tom", 0, 0},  // name in the wrong case
        {"Mobra", "tessfarow", "Tom", 0, 0},
        {"QELT", "Qurel", "Tom", 0, 0},        // password in the wrong case
        {"MOBRA", "tessfarowx", "Tom", 0, 0},  // extra characters
        {"QELTX", "qurel", "Tom", 0, 0},
        {"Tom", "qurel", "Tom", 0, 0},
        {"QELT", "MOBRA", "Tom", 0, 0},
        {"qurel", "qurel", "Tom", 0, 0},
    };
    for (const SignInCase& c : cases) {
        ShellRun run(newUser("Tom", 'A', 'A', std::string("O\nB\n") + c.name + "\n" + c.password + "\nB\n"));
        EXPECT_EQ(run.lastCodeLine(), std::string("数据压缩码:") + c.newName + " 200 10 0 0 0 1 1 0 1")
            << c.name << " " << c.password;
        EXPECT_EQ(run.count("你被认证为管理员!"), c.admin) << c.name << " " << c.password;
        EXPECT_EQ(run.count("你被认证为根管理员!"), c.rootAdmin) << c.name << " " << c.password;
        EXPECT_EQ(run.count("用户名或密码错误!"), c.admin + c.rootAdmin == 0 ? 1 : 0) << c.name << " " << c.password;
    }
}

TEST(SignIn, NamesAndPasswordsComeFromTheSettings) {
    Settings s = testSettings();
    s.adminName1 = "Ann";
    s.adminName2 = "Bob";
    s.adminPassword = "same";
    s.rootAdminPassword = "same";
    // Settings replace the built-in names and passwords. With one word for both passwords, the
    // admin check and then the root check both succeed.
    ShellRun run(newUser("Tom", 'A', 'A', "O\nB\nBob same\nO\nB\nQELT qurel\nB\n"), {}, s);
    // The same word for both passwords: both announcements, each with its wait; the root suffix wins.
    EXPECT_TRUE(hasText(run.transcript(),
                        "你被认证为管理员!\n3秒后回到主城\n[sleep 3000]你被认证为根管理员!\n"
                        "3秒后回到主城\n[sleep 3000][cls]"));
    // The second sign-in uses the built-in name and password, which these settings no longer
    // accept, so it is refused.
    EXPECT_EQ(run.count("用户名或密码错误!"), 1);  // the built-in defaults do not sign in
    EXPECT_EQ(run.lastCodeLine(), "数据压缩码:Bob-RootAdmin 200 10 0 0 0 1 1 0 1");
}

TEST(SignIn, SuffixGoesOnTheTypedNameOnly) {
    // The second sign-in as MOBRA gives MOBRA-RootAdmin, not a suffix added to QELT-Admin.
    ShellRun run(newUser("Tom", 'A', 'A', "O\nB\nQELT qurel\nO\nB\nMOBRA tessfarow\nB\n"));
    EXPECT_EQ(run.count(userMenu("QELT-Admin")), 1);
    EXPECT_EQ(run.lastCodeLine(), "数据压缩码:MOBRA-RootAdmin 200 10 0 0 0 1 1 0 1");
}

}  // namespace
}  // namespace quorvale::testing
