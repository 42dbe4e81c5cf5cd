// The Windows backend's decisions on what the platform reported: the window station, a console of its own,
// where "start" looks, the interpreter's command line, and Ctrl+C at a read told from end of input.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "console/windows/console_rules.h"

namespace quorvale::windows {
namespace {

TEST(WindowsCanBeShown, OnlyAVisibleStationOrOneThatCannotBeAsked) {
    const struct {
        bool flagsRead;
        unsigned long flags;
        bool shown;
    } cases[] = {
        {true, kWindowStationVisible, true},
        {true, 0x0000, false},  // a service's station, or a remote shell's
        {true, 0x0100, false},  // other flags without the visible one
        {true, 0x0101, true},
        {false, 0x0000, true},  // unknown: windows are tried, and their failure falls back
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowsCanBeShown(c.flagsRead, c.flags), c.shown) << c.flagsRead << " " << c.flags;
    }
}

TEST(WaitForKeyBeforeClosing, OnlyAtEndOfInputInAConsoleOfItsOwn) {
    const struct {
        bool inputEnded;
        bool inputIsConsole;
        unsigned long processes;
        bool waits;
    } cases[] = {
        {true, true, 1, true},    // double-clicked, or started by the Launcher in a new window
        {true, true, 2, false},   // started from a command prompt: the prompt shows the last lines
        {true, true, 0, false},   // the count could not be read
        {false, true, 1, false},  // ended by its own menu
        {true, false, 1, false},  // input from a pipe or a file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waitForKeyBeforeClosing(c.inputEnded, c.inputIsConsole, c.processes), c.waits)
            << c.inputEnded << c.inputIsConsole << c.processes;
    }
}

TEST(StartTarget, SuiteProgramsBesideTheProgramFirstThenAsWritten) {
    const std::set<std::wstring> files = {L"C:\\Games\\Quorvale (x86)\\Quorvale.exe", L"D:\\游戏 & 工具\\Tarrowby.exe",
                                          L"\\\\server\\share\\bin\\Quorvale.exe"};
    const auto isFile = [&](const std::wstring& path) { return files.count(path) > 0; };
    const struct {
        const wchar_t* target;
        bool suite;
        const wchar_t* programDirectory;
        const wchar_t* currentDirectory;
        const wchar_t* started;
    } cases[] = {
        {L"Quorvale.exe", true, L"C:\\Games\\Quorvale (x86)", L"C:\\", L"C:\\Games\\Quorvale (x86)\\Quorvale.exe"},
        {L"Tarrowby.exe", true, L"D:\\游戏 & 工具\\", L"C:\\Users\\me", L"D:\\游戏 & 工具\\Tarrowby.exe"},
        // Not beside the program: as before, from the current folder or the path.
        {L"Tarrowby.exe", true, L"C:\\Games\\Quorvale (x86)", L"C:\\", L"Tarrowby.exe"},
        {L"Quorvale.exe", true, L"", L"C:\\", L"Quorvale.exe"},
        // Only programs of the suite are looked for beside the program.
        {L"Quorvale.exe", false, L"C:\\Games\\Quorvale (x86)", L"C:\\", L"Quorvale.exe"},
        {L"update-1.bat", false, L"C:\\Games\\Quorvale (x86)", L"C:\\Work", L"update-1.bat"},
        // A UNC current folder: relative files are made whole, addresses and whole paths stay.
        {L"update-1.bat", false, L"C:\\Games", L"\\\\server\\share\\dl", L"\\\\server\\share\\dl\\update-1.bat"},
        {L"Quorvale.exe", true, L"\\\\server\\share\\bin", L"\\\\server\\share",
         L"\\\\server\\share\\bin\\Quorvale.exe"},
        {L"http://cn.talvyr.example/setup.exe", false, L"C:\\Games", L"\\\\server\\share",
         L"http://cn.talvyr.example/setup.exe"},
        {L"C:\\music.mp3", false, L"C:\\Games", L"\\\\server\\share\\", L"C:\\music.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startTarget(c.target, c.suite, c.programDirectory, c.currentDirectory, isFile), c.started)
            << testing::PrintToString(std::wstring(c.target)) << " in "
            << testing::PrintToString(std::wstring(c.currentDirectory));
    }
}

TEST(InterpreterLine, AutoRunOffAndTheTargetQuotedWhole) {
    const std::wstring cmd = L"C:\\Windows\\system32\\cmd.exe";
    const struct {
        CommandVerb verb;
        const wchar_t* target;
        std::optional<std::wstring> line;
    } cases[] = {
        {CommandVerb::Pause, L"", L"\"C:\\Windows\\system32\\cmd.exe\" /d /c pause"},
        {CommandVerb::Start, L"C:\\Program Files (x86)\\Q & R\\Quorvale.exe",
         L"\"C:\\Windows\\system32\\cmd.exe\" /d /c start \"\" \"C:\\Program Files (x86)\\Q & R\\Quorvale.exe\""},
        {CommandVerb::Start, L"http://cn.talvyr.example/a?b=1&c=2",
         L"\"C:\\Windows\\system32\\cmd.exe\" /d /c start \"\" \"http://cn.talvyr.example/a?b=1&c=2\""},
        {CommandVerb::Start, L"say \"hi\".txt", std::nullopt},
        {CommandVerb::Start, L"", std::nullopt},
        {CommandVerb::Cls, L"", std::nullopt},
        {CommandVerb::Title, L"x", std::nullopt},
        {CommandVerb::Color, L"07", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interpreterLine(cmd, c.verb, c.target), c.line) << testing::PrintToString(std::wstring(c.target));
    }
}

// A reader over a stream that ends after its text; whether the end was Ctrl+C is the test's to say.
struct ReadRun {
    explicit ReadRun(const std::string& text, bool interrupted) : below(text) {
        seen = [this, interrupted] {
            ++asked;
            return interrupted;
        };
    }

    std::stringbuf below;
    std::function<bool()> seen;
    int asked = 0;
    int interrupts = 0;
    int taken = 0;
};

TEST(InterruptibleInput, CtrlCAtAReadIsNeverReportedAsEndOfInput) {
    const struct {
        const char* text;
        bool interrupted;
    } cases[] = {{"Tom\n", false}, {"Tom\n", true}, {"", false}, {"", true}};
    for (const auto& c : cases) {
        ReadRun run(c.text, c.interrupted);
        InterruptibleInput input(
            run.below, run.seen, [&] { ++run.interrupts; }, [&] { ++run.taken; });
        std::istream in(&input);
        std::string word;
        const bool gotWord = static_cast<bool>(in >> word);
        EXPECT_EQ(gotWord, std::string(c.text) != "") << c.text;
        // The reader comes back at the end again and again (a second read, peek): it is decided once.
        in.clear();
        EXPECT_FALSE(in >> word);
        in.clear();
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
        EXPECT_EQ(run.asked, 1) << c.text;
        EXPECT_EQ(run.interrupts, c.interrupted ? 1 : 0) << c.text;
        EXPECT_TRUE(input.ended());
        EXPECT_EQ(run.taken > 0, gotWord) << c.text;
    }
}

TEST(InterruptibleInput, AFullLineIsReadWithoutAskingAboutAnInterrupt) {
    ReadRun run("Tom\nnext", false);
    InterruptibleInput input(run.below, run.seen, [&] { ++run.interrupts; });
    std::istream in(&input);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "Tom");
    EXPECT_EQ(in.peek(), 'n');
    EXPECT_EQ(run.asked, 0);
    EXPECT_FALSE(input.ended());
}

}  // namespace
}  // namespace quorvale::windows
