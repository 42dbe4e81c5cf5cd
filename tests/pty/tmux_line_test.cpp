// Line editing on a real terminal emulator (tmux, read back with capture-pane): the screen shows the
// prompt and exactly the line typed, across wrapped rows, wide characters, emoji and a resize.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../utf8_text.h"

namespace quorvale::pty {
namespace {

using quorvale::testing::utf8;

const std::string kProbe = utf8(QUORVALE_PROBE_PATH);
const std::string kPrompt = "Name: ";
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kPollStep = std::chrono::milliseconds(20);

std::string shellWord(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// capture-pane leaves out the blanks at a row's end, so rows are compared without them.
std::string trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

std::vector<std::string> trimmed(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows) out.push_back(trimmed(row));
    return out;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(trimmed(line));
        line.clear();
    }
    return lines;
}

// Rows as "|row" lines, without the empty rows at the end of the screen.
std::string joinLines(std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string out;
    for (const std::string& line : lines) out += "|" + line + "\n";
    return out;
}

// A tmux server of its own (own socket, no configuration) running the probe in one pane.
class TmuxPane {
public:
    // Each pane has a server of its own: one still shutting down must not take the next pane's session.
    explicit TmuxPane(int columns, int rows = 30, const std::string& scene = "prompt-lines")
        : TmuxPane(columns, rows, Command{shellWord(kProbe) + " " + scene}) {}
    // The pane runs this shell command line instead of the probe.
    struct Command {
        std::string line;
    };
    TmuxPane(int columns, int rows, const Command& command)
        : socket_("quorvale-keys-" + std::to_string(getpid()) + "-" + std::to_string(panesStarted_++)) {
        run({"new-session", "-d", "-s", "t", "-x", std::to_string(columns), "-y", std::to_string(rows), command.line});
    }
    ~TmuxPane() { run({"kill-server"}); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    void type(const std::string& text) { run({"send-keys", "-t", "t", "-l", text}); }
    void press(const std::string& key, int times = 1) {
        std::vector<std::string> args = {"send-keys", "-t", "t"};
        for (int i = 0; i < times; ++i) args.push_back(key);
        run(args);
    }
    void resize(int columns) { run({"resize-window", "-t", "t", "-x", std::to_string(columns)}); }
    void resize(int columns, int rows) {
        run({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    }

    // The screen's rows; with joined, rows the terminal wrapped are one line.
    std::vector<std::string> screen(bool joined) {
        std::vector<std::string> args = {"capture-pane", "-p", "-t", "t"};
        if (joined) args.push_back("-J");
        return splitLines(run(args));
    }

private:
    std::string run(const std::vector<std::string>& args) {
        std::string command = "env -u TMUX LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f /dev/null";
        for (const std::string& arg : args) command += " " + shellWord(arg);
        command += " 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[4096];
            for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
            pclose(pipe);
        }
        return out;
    }

    static inline int panesStarted_ = 0;
    std::string socket_;
};

// The rows from the last prompt on: the prompt row(s) and what is below them.
std::vector<std::string> fromLastPrompt(const std::vector<std::string>& rows) {
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (rows[i].rfind(trimmed(kPrompt), 0) == 0) {
            std::vector<std::string> rest(rows.begin() + static_cast<std::ptrdiff_t>(i), rows.end());
            while (!rest.empty() && rest.back().empty()) rest.pop_back();
            return rest;
        }
    }
    return {};
}

// Waits until the screen passes the check; on failure shows what it showed last.
template <typename Check>
::testing::AssertionResult waitForScreen(TmuxPane& pane, bool joined, const std::string& expected, Check check) {
    for (const auto deadline = std::chrono::steady_clock::now() + kPatience;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(kPollStep)) {
        if (check(pane.screen(joined))) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << "the screen shows:\n"
                                         << joinLines(pane.screen(false));
}

// Waits until the rows from the last prompt on are the expected ones (joined: one row for the line).
::testing::AssertionResult showsRows(TmuxPane& pane, const std::vector<std::string>& expected, bool joined) {
    return waitForScreen(
        pane, joined, "the rows from the prompt on:\n" + joinLines(expected),
        [&](const std::vector<std::string>& rows) { return fromLastPrompt(rows) == trimmed(expected); });
}

// The prompt, then exactly the line and nothing after it.
::testing::AssertionResult showsLine(TmuxPane& pane, const std::string& line) {
    return showsRows(pane, {kPrompt + line}, true);
}

// Enter, then the probe writes back under the prompt row the line it read (GBK has no emoji: "?").
::testing::AssertionResult readsLine(TmuxPane& pane, const std::string& line, const std::string& read) {
    pane.press("Enter");
    const std::vector<std::string> expected = trimmed(std::vector<std::string>{kPrompt + line, "got:" + read, kPrompt});
    return waitForScreen(
        pane, true, "the line read under it:\n" + joinLines(expected), [&](const std::vector<std::string>& rows) {
            return rows.size() >= 3 && fromLastPrompt(rows) == trimmed(std::vector<std::string>{kPrompt}) &&
                   std::search(rows.begin(), rows.end(), expected.begin(), expected.end()) != rows.end();
        });
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::string kZhong = utf8("中");
const std::string kRocket = "\xf0\x9f\x9a\x80";  // 🚀
const std::string kCheck = "\xe2\x9c\x85";       // ✅
const std::string kMan = "\xf0\x9f\x91\xa8";     // 👨
const std::string kWoman = "\xf0\x9f\x91\xa9";   // 👩
const std::string kGirl = "\xf0\x9f\x91\xa7";    // 👧
const std::string kJoiner = "\xe2\x80\x8d";      // zero-width joiner
const std::string kFamily = kMan + kJoiner + kWoman + kJoiner + kGirl;
const std::string kFlag = "\xf0\x9f\x87\xa8\xf0\x9f\x87\xb3";  // 🇨🇳: two regional indicators
const std::string kGrin = "\xf0\x9f\x98\x80";                  // 😀
const std::string kSkinTone = "\xf0\x9f\x8f\xbd";              // medium skin tone

TEST(TmuxLineEditing, WideCharacterThatWrapsAtTheRowEndIsErasedWithoutTrace) {
    TmuxPane pane(60);
    ASSERT_TRUE(showsLine(pane, ""));
    // Six columns of prompt, one of X and 52 of Chinese fill 59: the next wide character wraps.
    const std::string row = "X" + repeat(kZhong, 26);
    pane.type(row + kZhong);
    ASSERT_TRUE(showsRows(pane, {kPrompt + row, kZhong}, false));
    pane.press("BSpace", 2);
    EXPECT_TRUE(showsRows(pane, {kPrompt + "X" + repeat(kZhong, 25)}, false));
    pane.press("C-u");
    pane.type("K");
    EXPECT_TRUE(showsRows(pane, {kPrompt + "K"}, false));
    EXPECT_TRUE(readsLine(pane, "K", "K"));
}

struct Step {
    enum class Do { Type, Press, Resize, Shows };
    Do what;
    std::string text;  // typed, the key pressed, or the line shown after the prompt
    int times = 1;     // presses, or the new width
};

struct EditCase {
    const char* name;
    std::vector<Step> steps;
    std::string line;  // shown at Enter
    std::string read;  // what the program read
};

TEST(TmuxLineEditing, ThePromptRowShowsTheLineAfterEveryEdit) {
    using D = Step::Do;
    const std::string wideRow = "ab" + repeat(kZhong, 40);  // 88 columns with the prompt
    const EditCase cases[] = {
        {"BackspacesOverEmoji",
         {{D::Type, "ab" + kRocket + kCheck},
          {D::Shows, "ab" + kRocket + kCheck},
          {D::Press, "BSpace", 2},
          {D::Type, "Z"},
          {D::Shows, "abZ"}},
         "abZ",
         "abZ"},
        {"EmojiWrapAndAreTakenBackAcrossTheRowEnd",
         {{D::Type, "ab" + repeat(kRocket, 30)},
          {D::Shows, "ab" + repeat(kRocket, 30)},
          {D::Press, "BSpace", 5},
          {D::Shows, "ab" + repeat(kRocket, 25)}},
         "ab" + repeat(kRocket, 25),
         "ab" + repeat("?", 25)},
        {"BackspacesAndCtrlUOverThreeRows",
         {{D::Type, repeat("abcdefghij", 15)},
          {D::Press, "BSpace", 60},
          {D::Shows, repeat("abcdefghij", 9)},
          {D::Press, "C-u"},
          {D::Type, "ok"},
          {D::Shows, "ok"}},
         "ok",
         "ok"},
        {"ResizeWhileTyping",
         {{D::Type, wideRow},
          {D::Shows, wideRow},
          {D::Resize, "", 40},
          {D::Shows, wideRow},
          {D::Press, "BSpace", 3},
          {D::Shows, "ab" + repeat(kZhong, 37)},
          {D::Resize, "", 80},
          {D::Type, "xyz"},
          {D::Shows, "ab" + repeat(kZhong, 37) + "xyz"},
          {D::Resize, "", 60},
          {D::Shows, "ab" + repeat(kZhong, 37) + "xyz"}},
         "ab" + repeat(kZhong, 37) + "xyz",
         "ab" + repeat(kZhong, 37) + "xyz"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxPane pane(60);
        ASSERT_TRUE(showsLine(pane, ""));
        for (const Step& step : c.steps) {
            switch (step.what) {
            case D::Type:
                pane.type(step.text);
                break;
            case D::Press:
                pane.press(step.text, step.times);
                break;
            case D::Resize:
                pane.resize(step.times);
                break;
            case D::Shows:
                EXPECT_TRUE(showsLine(pane, step.text));
                break;
            }
        }
        EXPECT_TRUE(readsLine(pane, c.line, c.read));
    }
}

// Editing in the middle of a line of two rows with wide characters: the line shown is the line read.
TEST(TmuxLineEditing, LeftRightAndDeleteInTheMiddleOfAWrappedLine) {
    TmuxPane pane(60);
    ASSERT_TRUE(showsLine(pane, ""));
    pane.type("ab" + repeat(kZhong, 40));
    ASSERT_TRUE(showsLine(pane, "ab" + repeat(kZhong, 40)));
    pane.press("Left", 10);
    pane.type("X");
    EXPECT_TRUE(showsLine(pane, "ab" + repeat(kZhong, 30) + "X" + repeat(kZhong, 10)));
    pane.press("Right", 2);
    pane.press("DC");
    pane.press("Home");
    pane.type("z");
    pane.press("Delete");
    // Six columns of prompt and two of text keep the Chinese characters in step with the row ends.
    const std::string line = "zb" + repeat(kZhong, 30) + "X" + repeat(kZhong, 9);
    EXPECT_TRUE(showsLine(pane, line));
    pane.press("End");
    pane.type("!");
    EXPECT_TRUE(readsLine(pane, line + "!", line + "!"));
}

// 5,000 characters pasted at 80x24 push the prompt off the top; Ctrl+U then shows the prompt afresh at the
// top with nothing of the old line left.
TEST(TmuxLineEditing, LongPasteThenCtrlUShowsThePromptAfresh) {
    TmuxPane pane(80, 24);
    ASSERT_TRUE(showsLine(pane, ""));
    pane.type(std::string(5000, 'a'));
    ASSERT_TRUE(waitForScreen(pane, false, "the screen full of the paste\n", [](const std::vector<std::string>& rows) {
        return rows.size() >= 24 && rows[0] == std::string(80, 'a') && rows[23] == std::string((6 + 5000) % 80, 'a');
    }));
    pane.press("C-u");
    EXPECT_TRUE(showsRows(pane, {kPrompt}, false));
    EXPECT_EQ(trimmed(pane.screen(false).front()), trimmed(kPrompt));
    pane.type("C");
    EXPECT_TRUE(readsLine(pane, "C", "C"));
}

// A joined emoji is written as its parts, which every terminal draws at the width counted for them: the
// cursor stays where the editor counts it at any width.
TEST(TmuxLineEditing, JoinedEmojiThenTextThenCtrlU) {
    for (int columns : {20, 80}) {
        SCOPED_TRACE(columns);
        TmuxPane pane(columns);
        ASSERT_TRUE(showsLine(pane, ""));
        pane.type(kFamily + "ABCDEFGH");
        ASSERT_TRUE(showsLine(pane, kMan + kWoman + kGirl + "ABCDEFGH"));
        pane.press("C-u");
        EXPECT_TRUE(showsRows(pane, {kPrompt}, false));
        // A flag shows as its two letters, a skin tone after an emoji is not written.
        pane.type(kFlag + kGrin + kSkinTone + "Z");
        EXPECT_TRUE(showsLine(pane, "CN" + kGrin + "Z"));
        pane.press("C-u");
        pane.type(kFamily + "A");
        pane.press("BSpace");
        EXPECT_TRUE(showsLine(pane, kMan + kWoman + kGirl));
        pane.press("C-u");
        pane.type("K");
        EXPECT_TRUE(readsLine(pane, "K", "K"));
    }
}

// U+2028 and U+0085 (a C1 control) show as "?" and keep the cursor in step; GBK has neither, so the
// program reads "?" for each, as a pipe would give it.
TEST(TmuxLineEditing, LineSeparatorAndC1ControlShowAsQuestionMarks) {
    TmuxPane pane(20);
    ASSERT_TRUE(showsLine(pane, ""));
    pane.type(
        "a\xe2\x80\xa8"
        "b\xc2\x85"
        "c");
    EXPECT_TRUE(showsLine(pane, "a?b?c"));
    pane.press("BSpace", 2);
    pane.type("d");
    EXPECT_TRUE(readsLine(pane, "a?bd", "a?bd"));
}

// A box on screen when the terminal shrinks to 20x6 and grows back: each time drawn whole for the size,
// without the frame when it no longer fits; then answered.
TEST(TmuxBox, ResizeUnderABoxDrawsItAgainForTheNewSize) {
    const std::string buttons = utf8("[确定] [取消]");
    TmuxPane pane(80, 24, "box-then-read okcancel");
    const auto framed = [&](const std::vector<std::string>& rows) {
        std::vector<std::string> box;
        for (const std::string& row : rows) {
            if (!row.empty()) box.push_back(row);
        }
        return box.size() == 7 && box.front().find(utf8("标题")) != std::string::npos &&
               box[5].find(buttons) != std::string::npos && box.back().find(utf8("第")) == std::string::npos;
    };
    ASSERT_TRUE(waitForScreen(pane, false, "the framed box\n", framed));
    pane.resize(20, 6);
    EXPECT_TRUE(waitForScreen(pane, false, "the box without its frame\n", [&](const std::vector<std::string>& rows) {
        const std::vector<std::string> expected = {utf8("-- 标题 --"), utf8("(?) 第一行"), utf8("    第二行"),
                                                   "  " + buttons};
        return rows.size() >= 4 && std::vector<std::string>(rows.begin(), rows.begin() + 4) == expected &&
               std::all_of(rows.begin() + 4, rows.end(), [](const std::string& row) { return row.empty(); });
    }));
    pane.resize(80, 24);
    EXPECT_TRUE(waitForScreen(pane, false, "the framed box again\n", framed));
    pane.press("Enter");
    EXPECT_TRUE(waitForScreen(pane, false, "the answer\n", [](const std::vector<std::string>& rows) {
        return std::find(rows.begin(), rows.end(), "answer:OK") != rows.end();
    }));
}

// The index of the first row that holds the text; -1 when none does.
int rowWith(const std::vector<std::string>& rows, const std::string& text) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const std::string& row) { return row.find(text) != std::string::npos; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

int rowsWith(const std::vector<std::string>& rows, const std::string& text) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [&](const std::string& row) { return row.find(text) != std::string::npos; }));
}

// A pane with an interactive bash that has run the probe's OK/Cancel box (then a read) with this command
// line's tail; the row of the box's caption, its bottom border six rows below.
class TmuxBoxUnderBash : public ::testing::Test {
protected:
    TmuxBoxUnderBash()
        : pane_(80, 24, TmuxPane::Command{"env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"}) {}

    ::testing::AssertionResult showBox(const std::string& tail = "") {
        const auto prompt = [](const std::vector<std::string>& rows) { return rowWith(rows, "$") == 0; };
        if (::testing::AssertionResult shown = waitForScreen(pane_, false, "the prompt\n", prompt); !shown)
            return shown;
        pane_.type(shellWord(kProbe) + " box-then-read okcancel" + tail);
        pane_.press("Enter");
        return waitForScreen(pane_, false, "the box\n", [&](const std::vector<std::string>& rows) {
            top_ = rowWith(rows, caption_);
            return top_ >= 0 && rowWith(rows, buttons_) == top_ + 5 && static_cast<int>(rows.size()) > bottom() &&
                   isBorder(rows, bottom());
        });
    }

    int bottom() const { return top_ + 6; }
    static bool isBorder(const std::vector<std::string>& rows, int row) {
        return rows[static_cast<std::size_t>(row)].rfind("+--", 0) == 0;
    }

    TmuxPane pane_;
    const std::string caption_ = utf8("标题");
    const std::string buttons_ = utf8("[确定] [取消]");
    int top_ = -1;
};

// Ctrl+Z at a box: the box stays, and bash's report of the stop starts below its bottom row; after fg there
// is one box, drawn where the first one stood, and it answers.
TEST_F(TmuxBoxUnderBash, StopLeavesTheBoxAboveTheShellsLinesAndFgDrawsItInPlace) {
    ASSERT_TRUE(showBox());
    pane_.press("C-z");
    EXPECT_TRUE(waitForScreen(
        pane_, false, "the box, then bash's report below it\n", [&](const std::vector<std::string>& rows) {
            return rowWith(rows, caption_) == top_ && rowWith(rows, "Stopped") > bottom() && isBorder(rows, bottom());
        }));
    pane_.type("fg");
    pane_.press("Enter");
    EXPECT_TRUE(
        waitForScreen(pane_, false, "one box where the first stood\n", [&](const std::vector<std::string>& rows) {
            return rowsWith(rows, caption_) == 1 && rowWith(rows, caption_) == top_ && rowsWith(rows, buttons_) == 1 &&
                   rowWith(rows, buttons_) == top_ + 5 && rowWith(rows, "Stopped") < 0;
        }));
    pane_.press("Enter");
    pane_.type("x");
    pane_.press("Enter");
    EXPECT_TRUE(waitForScreen(pane_, false, "the answer and the read\n", [](const std::vector<std::string>& rows) {
        return rowWith(rows, "answer:OK") >= 0 && rowWith(rows, "hex:78") >= 0;
    }));
}

// Ctrl+C at a box whose program writes into a pipe: the box stays whole and bash's next prompt comes below it.
TEST_F(TmuxBoxUnderBash, CtrlCLeavesTheBoxWholeAndThePromptBelowIt) {
    ASSERT_TRUE(showBox(" | tee /dev/null"));
    pane_.press("C-c");
    EXPECT_TRUE(
        waitForScreen(pane_, false, "the box, then the prompt below it\n", [&](const std::vector<std::string>& rows) {
            std::vector<std::string> below(rows.begin() + bottom() + 1, rows.end());
            return isBorder(rows, bottom()) && rowWith(below, "$") >= 0;
        }));
}

}  // namespace
}  // namespace quorvale::pty
