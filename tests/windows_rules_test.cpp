// The Windows backend's decisions on what the platform reported: the window station, a console of its own,
// how "start" opens its target, the interpreter's pause, the bytes a pipe gets and a lost reader, and Ctrl+C at
// a read told from end of input.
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

// A decision as one line, so that a failing case shows what was decided.
std::wstring described(const StartDecision& decision) {
    static const wchar_t* const ways[] = {L"new console", L"this console", L"shell open", L"refused"};
    std::wstring text = ways[static_cast<int>(decision.way)];
    if (decision.way == StartWay::Refused) return text + L" " + std::to_wstring(static_cast<int>(decision.failure));
    return text + L" [" + decision.file + L"] [" + decision.commandLine + L"]";
}

// Folders as users name them: the interpreter would expand %OS%, %PATH% and !x!, and take ^ and & for its
// own; nothing here passes through it, so every character stays as written.
TEST(DecideStart, SuiteProgramsStartedByTheirWholePathAndDocumentsOnlyWhereWindowsAreSeen) {
    const std::set<std::wstring> files = {
        L"C:\\Games\\Quorvale (x86)\\Quorvale.exe",
        L"D:\\游戏 & 工具\\Tarrowby.exe",
        L"\\\\server\\share\\bin\\Quorvale.exe",
        L"C:\\p%OS%q\\Quorvale.exe",
        L"C:\\a !x! ^& %PATH%\\QuorvaleHalcyra.exe",
        L"C:\\Work\\Tarrowby.exe",
        L"C:\\Work\\update-1.bat",
        L"C:\\p%OS%q\\aQuillabyMusic.mp3",
        L"\\\\server\\share\\dl\\update-1.bat",
    };
    const auto isFile = [&](const std::wstring& path) { return files.count(path) > 0; };
    const std::wstring address = L"http://cn.talvyr.example/a?b=1&c=%OS%!x!^";
    const auto program = [](const std::wstring& way, const std::wstring& path) {
        return way + L" [" + path + L"] [\"" + path + L"\"]";
    };
    const auto opened = [](const std::wstring& file) { return L"shell open [" + file + L"] []"; };
    const auto refused = [](StartFailure failure) { return L"refused " + std::to_wstring(static_cast<int>(failure)); };
    const struct {
        std::wstring target;
        bool suite;
        const wchar_t* programDirectory;
        const wchar_t* currentDirectory;
        bool windowsShown;
        std::wstring decided;
    } cases[] = {
        {L"Quorvale.exe", true, L"C:\\Games\\Quorvale (x86)", L"C:\\", true,
         program(L"new console", L"C:\\Games\\Quorvale (x86)\\Quorvale.exe")},
        // No window can be seen (over OpenSSH, a scheduled task): in this console, awaited.
        {L"Quorvale.exe", true, L"C:\\Games\\Quorvale (x86)", L"C:\\", false,
         program(L"this console", L"C:\\Games\\Quorvale (x86)\\Quorvale.exe")},
        {L"Quorvale.exe", true, L"C:\\p%OS%q", L"C:\\Users\\me", true,
         program(L"new console", L"C:\\p%OS%q\\Quorvale.exe")},
        {L"Quorvale.exe", true, L"C:\\p%OS%q", L"C:\\Users\\me", false,
         program(L"this console", L"C:\\p%OS%q\\Quorvale.exe")},
        {L"QuorvaleHalcyra.exe", true, L"C:\\a !x! ^& %PATH%\\", L"C:\\", true,
         program(L"new console", L"C:\\a !x! ^& %PATH%\\QuorvaleHalcyra.exe")},
        {L"Tarrowby.exe", true, L"D:\\游戏 & 工具\\", L"C:\\Users\\me", true,
         program(L"new console", L"D:\\游戏 & 工具\\Tarrowby.exe")},
        {L"Quorvale.exe", true, L"\\\\server\\share\\bin", L"\\\\server\\share", true,
         program(L"new console", L"\\\\server\\share\\bin\\Quorvale.exe")},
        // Not beside the program: from the current folder, else not at all.
        {L"Tarrowby.exe", true, L"C:\\Games\\Quorvale (x86)", L"C:\\Work", true,
         program(L"new console", L"C:\\Work\\Tarrowby.exe")},
        {L"Tarrowby.exe", true, L"C:\\Games\\Quorvale (x86)", L"C:\\", true, refused(StartFailure::FileMissing)},
        {L"Quorvale.exe", true, L"", L"C:\\", false, refused(StartFailure::FileMissing)},
        // Only programs of the suite are looked for beside the program.
        {L"Quorvale.exe", false, L"C:\\Games\\Quorvale (x86)", L"C:\\", true, refused(StartFailure::FileMissing)},
        // Documents: made whole with the current folder, a UNC one too, and opened by the shell.
        {L"update-1.bat", false, L"C:\\Games", L"C:\\Work", true, opened(L"C:\\Work\\update-1.bat")},
        {L"update-1.bat", false, L"C:\\Games", L"\\\\server\\share\\dl", true,
         opened(L"\\\\server\\share\\dl\\update-1.bat")},
        {L"aQuillabyMusic.mp3", false, L"C:\\Games", L"C:\\p%OS%q\\", true, opened(L"C:\\p%OS%q\\aQuillabyMusic.mp3")},
        {address, false, L"C:\\Games", L"C:\\Work", true, opened(address)},
        // Where no window can be seen, nobody could see the program that opens them: not started.
        {L"update-1.bat", false, L"C:\\Games", L"C:\\Work", false, refused(StartFailure::NotHere)},
        {address, false, L"C:\\Games", L"C:\\Work", false, refused(StartFailure::NotHere)},
        // A missing document is missing wherever it is asked for.
        {L"aQuillabyMusic.mp3", false, L"C:\\Games", L"C:\\Work", true, refused(StartFailure::FileMissing)},
        {L"aQuillabyMusic.mp3", false, L"C:\\Games", L"C:\\Work", false, refused(StartFailure::FileMissing)},
        {L"C:\\music.mp3", false, L"C:\\Games", L"C:\\Work", true, refused(StartFailure::FileMissing)},
    };
    for (const auto& c : cases) {
        const StartDecision decision =
            decideStart(c.target, c.suite, {c.programDirectory, c.currentDirectory, c.windowsShown, isFile});
        EXPECT_EQ(described(decision), c.decided)
            << testing::PrintToString(c.target) << " in " << testing::PrintToString(std::wstring(c.currentDirectory))
            << (c.windowsShown ? "" : ", no window seen");
    }
}

TEST(StartFailureOf, TheBoxSaysWhyThePlatformRefused) {
    EXPECT_EQ(startFailureOf(kErrorFileNotFound), StartFailure::FileMissing);
    EXPECT_EQ(startFailureOf(kErrorPathNotFound), StartFailure::FileMissing);
    EXPECT_EQ(startFailureOf(kErrorNoAssociation), StartFailure::NoOpener);
    EXPECT_EQ(startFailureOf(5), StartFailure::CannotRun);    // access denied
    EXPECT_EQ(startFailureOf(193), StartFailure::CannotRun);  // not a program for this Windows
}

TEST(PauseLine, AutoRunAndDelayedExpansionOff) {
    EXPECT_EQ(pauseLine(L"C:\\Windows\\system32\\cmd.exe"), L"\"C:\\Windows\\system32\\cmd.exe\" /d /v:off /c pause");
}

TEST(WithCrLf, EachLineFeedAsCrLfAndNothingElseTouched) {
    EXPECT_EQ(withCrLf(""), "");
    EXPECT_EQ(withCrLf("\n"), "\r\n");
    EXPECT_EQ(withCrLf("数据压缩码:A1\n\n\f第二行"), "数据压缩码:A1\r\n\r\n\f第二行");
    EXPECT_EQ(withCrLf("a\r\nb"), "a\r\r\nb");  // as the C runtime's text mode writes it
}

TEST(ReaderWentAway, AClosedPipeToldFromOtherFailures) {
    EXPECT_TRUE(readerWentAway(kErrorNoData));            // the pipe is being closed
    EXPECT_TRUE(readerWentAway(kErrorBrokenPipe));        // the pipe has been ended
    EXPECT_TRUE(readerWentAway(kErrorPipeNotConnected));  // nobody at its other end: a closed pipe under wine
    EXPECT_FALSE(readerWentAway(112));                    // not enough space on the disk
    EXPECT_FALSE(readerWentAway(6));                      // the handle is invalid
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
