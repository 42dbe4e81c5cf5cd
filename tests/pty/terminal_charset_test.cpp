// The terminal's kind and charset on a pseudo-terminal: GBK locales get and give GBK bytes, a dumb terminal no escapes.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "../text_match.h"
#include "../utf8_text.h"
#include "pty_session.h"

namespace quorvale::pty {
namespace {

using quorvale::testing::hasText;
using quorvale::testing::lacksText;
using quorvale::testing::utf8;

// Paths as the file system spells them (UTF-8), not as GBK literals.
const std::string kProbe = utf8(QUORVALE_PROBE_PATH);
const std::string kLauncher = utf8(QUORVALE_LAUNCHER_PATH);
const std::string kEnv = "/usr/bin/env";

constexpr int kLauncherMs = 15000;

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The probe reads keys itself: what is typed from then on is echoed by it, not by the terminal.
bool keysMode(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }

// The GBK-family locales come from scripts/install-deps.
::testing::AssertionResult localeInstalled(const std::string& name) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), nullptr);
    if (locale == nullptr)
        return ::testing::AssertionFailure() << name << " is not installed: run scripts/install-deps";
    freelocale(locale);
    return ::testing::AssertionSuccess();
}

Environment inLocale(const std::string& locale) { return {{"LC_ALL", locale}}; }

struct WriteCase {
    const char* name;
    const char* locale;
    std::string expected;  // the probe's Chinese text, a character written in two pieces, a byte that is no GBK
};

std::ostream& operator<<(std::ostream& out, const WriteCase& testCase) { return out << testCase.name; }

class LocaleCharset : public ::testing::TestWithParam<WriteCase> {};

TEST_P(LocaleCharset, PageTextReachesTheTerminalInTheLocalesCharset) {
    const WriteCase& c = GetParam();
    ASSERT_TRUE(localeInstalled(c.locale));
    PtySession probe({kProbe, "write"}, inLocale(c.locale));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_EQ(probe.output(), c.expected);
}

// Plain literals are GBK here, u8 ones UTF-8.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleCharset,
                         ::testing::Values(WriteCase{"Gb18030", "zh_CN.GB18030", "中文输出字?\r\nend\r\n"},
                                           WriteCase{"Gbk", "zh_CN.GBK", "中文输出字?\r\nend\r\n"},
                                           WriteCase{"Gb2312", "zh_CN.GB2312", "中文输出字?\r\nend\r\n"},
                                           WriteCase{"Utf8", "C.UTF-8", utf8("中文输出字?\r\nend\r\n")},
                                           WriteCase{"C", "C", utf8("中文输出字?\r\nend\r\n")},
                                           WriteCase{"Posix", "POSIX", utf8("中文输出字?\r\nend\r\n")}),
                         [](const ::testing::TestParamInfo<WriteCase>& testCase) { return testCase.param.name; });

TEST(GbkTerminal, TypedGbkIsReadWholeEchoedInGbkAndErasedACharacterAtATime) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030"));
    PtySession probe({kProbe, "read"}, inLocale("zh_CN.GB18030"));
    ASSERT_TRUE(probe.waitForModes(keysMode));
    probe.type("张三 abc\n");
    ASSERT_TRUE(probe.waitFor("hex:D5C5C8FD\r\nhex:616263\r\n"));
    EXPECT_TRUE(hasText(probe.output(), "张三 abc"));
    const std::size_t mark = probe.output().size();
    // Backspace takes the wide character back whole: the line is drawn again from its second column.
    probe.type("张三\x7f\n");
    ASSERT_TRUE(probe.waitFor("hex:D5C5\r\n"));
    EXPECT_TRUE(hasText(probe.output(), "张三\r\033[2C\033[J", mark));
    // A GB18030 character that GBK lacks is one "?", and the keys around it stay.
    probe.type(
        "a\x81\x30\x81\x30"
        "b\n\x04");
    EXPECT_TRUE(probe.waitFor("hex:613F62\r\neof\r\n"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_TRUE(lacksText(probe.output(), utf8("张")));
}

// A lead byte broken off by the next byte gives "?" and that byte at once, though nothing else is typed
// after them: the key after the "?" is already read and waits for no further key.
TEST(GbkTerminal, BrokenPairTypedLastShowsBothKeysAtOnce) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030"));
    PtySession probe({kProbe, "read"}, inLocale("zh_CN.GB18030"));
    ASSERT_TRUE(probe.waitForModes(keysMode));
    probe.type("x\x81!");
    EXPECT_TRUE(probe.waitFor("x?!", 2000)) << probe.output();
    probe.type("\n\x04");
    EXPECT_TRUE(probe.waitFor("hex:783F21\r\n"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
}

// A GB18030 four-byte character cut short by a pause: once the wait for its further bytes has passed, its lead
// byte is "?" and the byte after it a key of its own, as the same bytes piped read ("?0").
TEST(GbkTerminal, FourByteCharacterCutShortByAPauseGivesItsFollowingBytesBack) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030"));
    PtySession probe({kProbe, "read"}, inLocale("zh_CN.GB18030"));
    ASSERT_TRUE(probe.waitForModes(keysMode));
    probe.type("\x81\x30");
    ASSERT_TRUE(probe.waitFor("?0")) << probe.output();
    probe.type("\n\x04");
    EXPECT_TRUE(probe.waitFor("hex:3F30\r\neof\r\n"));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    const PipeRun piped = runWithPipes({kEnv, "LC_ALL=zh_CN.GB18030", kProbe, "read"}, "\x81\x30\n");
    EXPECT_EQ(piped.output, "hex:3F30\neof\n");
}

TEST(GbkTerminal, BoxIsDrawnInGbk) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030"));
    PtySession probe({kProbe, "box"}, inLocale("zh_CN.GB18030"));
    ASSERT_TRUE(probe.waitFor("[确定] [取消]"));
    EXPECT_TRUE(hasText(probe.output(), "第一行"));
    EXPECT_TRUE(hasText(probe.output(), "标题"));
    probe.type("y");
    EXPECT_EQ(exitCode(probe.waitExit()), 1);
    EXPECT_TRUE(lacksText(probe.output(), utf8("确定")));
}

TEST(GbkTerminal, LauncherGreetsANameTypedInGbk) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030"));
    PtySession launcher({kLauncher}, inLocale("zh_CN.GB18030"));
    ASSERT_TRUE(launcher.waitFor("用户名:", kLauncherMs));
    launcher.type("张三\r");
    EXPECT_TRUE(launcher.waitFor("你好, 张三 !", kLauncherMs)) << launcher.output();
    EXPECT_TRUE(lacksText(launcher.output(), utf8("你好")));
    launcher.type("\x1c");
    launcher.waitExit();
}

// Pipes and files take the same charset as the terminal would.
TEST(GbkLocale, PipedInputAndOutputAreGbk) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030"));
    const PipeRun written = runWithPipes({kEnv, "LC_ALL=zh_CN.GB18030", kProbe, "write"}, "");
    EXPECT_EQ(exitCode(written.status), 0);
    EXPECT_EQ(written.output, "中文输出字?\nend\n");
    const PipeRun read = runWithPipes({kEnv, "LC_ALL=zh_CN.GB18030", kProbe, "read"}, "张三 \xff\n");
    EXPECT_EQ(exitCode(read.status), 0);
    EXPECT_EQ(read.output, "hex:D5C5C8FD\nhex:3F\neof\n");
}

struct DumbCase {
    const char* name;
    std::vector<std::string> environment;  // for env(1): how TERM is set or unset
    const char* scene;
    const char* expected;  // everything the terminal receives
};

std::ostream& operator<<(std::ostream& out, const DumbCase& testCase) { return out << testCase.name; }

std::vector<std::string> probeWith(const DumbCase& c) {
    std::vector<std::string> argv = {kEnv};
    argv.insert(argv.end(), c.environment.begin(), c.environment.end());
    argv.push_back(kProbe);
    argv.push_back(c.scene);
    return argv;
}

class DumbTerminal : public ::testing::TestWithParam<DumbCase> {};

// A clear is a line feed; titles and colours are skipped; nothing is reset at the end.
TEST_P(DumbTerminal, NoEscapeSequenceIsWritten) {
    const DumbCase& c = GetParam();
    PtySession probe(probeWith(c));
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_EQ(probe.output(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DumbTerminal,
    ::testing::Values(DumbCase{"DumbCommands", {"TERM=dumb"}, "commands", "\r\ndone\r\n"},
                      DumbCase{"UnsetCommands", {"-u", "TERM"}, "commands", "\r\ndone\r\n"},
                      DumbCase{"DumbColoursLeftAtExit", {"TERM=dumb"}, "exit-changed", "ready\r\n"},
                      DumbCase{"UnsetColoursLeftAtExit", {"-u", "TERM"}, "exit-changed", "ready\r\n"}),
    [](const ::testing::TestParamInfo<DumbCase>& testCase) { return testCase.param.name; });

// A box marks the screen as changed; still nothing is reset at the end of a dumb terminal's run.
TEST(DumbTerminalExit, NoResetAfterABox) {
    PtySession probe({kEnv, "TERM=dumb", kProbe, "box-ok"});
    ASSERT_TRUE(probe.waitFor(utf8("[确定]")));
    probe.type("\r");
    EXPECT_EQ(exitCode(probe.waitExit()), 1);
    EXPECT_TRUE(hasText(probe.output(), "answer:OK"));
    EXPECT_TRUE(lacksText(probe.output(), "\033[0m"));
}

TEST(DumbTerminalEcho, BackspaceIsBlankedWithoutEscapes) {
    PtySession probe({kEnv, "TERM=dumb", kProbe, "say"});
    ASSERT_TRUE(probe.waitForModes(keysMode));
    probe.type(
        "ab\x7f"
        "c\n\x04");
    EXPECT_EQ(exitCode(probe.waitExit()), 0);
    EXPECT_TRUE(hasText(probe.output(), "ab\b \bc"));
    EXPECT_TRUE(hasText(probe.output(), "name:ac\r\n"));
    EXPECT_TRUE(lacksText(probe.output(), "\033"));
}

TEST(DumbTerminalEcho, LauncherGreetsWithoutEscapes) {
    PtySession launcher({kEnv, "TERM=dumb", kLauncher});
    ASSERT_TRUE(launcher.waitFor(utf8("用户名:"), kLauncherMs));
    launcher.type("Bob\r");
    ASSERT_TRUE(launcher.waitFor(utf8("你好, Bob !"), kLauncherMs)) << launcher.output();
    launcher.type("\x1c");
    const int status = launcher.waitExit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT) << status;
    EXPECT_TRUE(lacksText(launcher.output(), "\033"));
}

}  // namespace
}  // namespace quorvale::pty
