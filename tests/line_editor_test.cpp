// Keys split from terminal bytes, and the line editor that turns them into a line and its echo.
#include "console/terminal/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/key_input.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/unicode_width.h"
#include "typed_bytes.h"

namespace quorvale::terminal {
namespace {

using testing::TypedBytes;

// UTF-8 as typed on the terminal, spelled in bytes: this file's literals are compiled to GBK.
const std::string kZhong = "\xe4\xb8\xad";       // 中
const std::string kGrin = "\xf0\x9f\x98\x80";    // 😀
const std::string kRocket = "\xf0\x9f\x9a\x80";  // 🚀
const std::string kCheck = "\xe2\x9c\x85";       // ✅ (a dingbat drawn wide)
const std::string kHangul = "\xed\x95\x9c";      // 한
const std::string kWideComma = "\xef\xbc\x8c";   // full-width comma
const std::string kEAcute = "\xc3\xa9";          // é
const std::string kAcute = "\xcc\x81";           // combining acute accent
const std::string kZeroWidthJoiner = "\xe2\x80\x8d";
const std::string kMan = "\xf0\x9f\x91\xa8";    // 👨
const std::string kWoman = "\xf0\x9f\x91\xa9";  // 👩
const std::string kGirl = "\xf0\x9f\x91\xa7";   // 👧
const std::string kFamily = kMan + kZeroWidthJoiner + kWoman + kZeroWidthJoiner + kGirl;
const std::string kFlag = "\xf0\x9f\x87\xa8\xf0\x9f\x87\xb3";  // 🇨🇳: two regional indicators
const std::string kHeart = "\xe2\x9d\xa4";                     // ❤, drawn narrow
const std::string kEmojiStyle = "\xef\xb8\x8f";                // VS16: ask for the emoji form
const std::string kNextLine = "\xc2\x85";                      // NEL, a C1 control
const std::string kSkinTone = "\xf0\x9f\x8f\xbd";              // medium skin tone
const std::string kLineSeparator = "\xe2\x80\xa8";

// The keys terminals send for the editing keys.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDeleteKey = "\x1b[3~";
const std::string kInsert = "\x1b[2~";

std::vector<Key> keysOf(const std::string& bytes) {
    TypedBytes typed(bytes);
    std::vector<Key> keys;
    while (!typed.done()) keys.push_back(readKey(typed));
    return keys;
}

std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& key : keys) {
        out += "[" + std::to_string(static_cast<int>(key.kind)) + " " + ::testing::PrintToString(key.text) + "]";
    }
    return out;
}

TEST(ReadKey, SplitsBytesIntoKeys) {
    using K = Key::Kind;
    const struct {
        std::string bytes;
        std::vector<Key> keys;
    } cases[] = {
        {"a", {{K::Character, "a"}}},
        {kZhong, {{K::Character, kZhong}}},
        {kGrin, {{K::Character, kGrin}}},
        {"\r\n", {{K::Enter}, {K::Enter}}},
        {"\t\x0b\x0c", {{K::Control, "\t"}, {K::Control, "\x0b"}, {K::Control, "\x0c"}}},
        {"\x7f\x15\x04", {{K::Control, "\x7f"}, {K::Control, "\x15"}, {K::Control, "\x04"}}},
        // Only ESC [ and ESC O begin a sequence, which is one key with its bytes.
        {"\x1b", {{K::Escape}}},
        {"\x1b[A\x1b[1;5C\x1b[Z", {{K::Other, "\x1b[A"}, {K::Other, "\x1b[1;5C"}, {K::Other, "\x1b[Z"}}},
        {"\x1bOPx", {{K::Other, "\x1bOP"}, {K::Character, "x"}}},
        {"\x1bK\r", {{K::Escape}, {K::Character, "K"}, {K::Enter}}},
        {"\x1b\x1b[D", {{K::Escape}, {K::Other, "\x1b[D"}}},
        {"\x1b]", {{K::Escape}, {K::Character, "]"}}},
        {"\x1b" + kZhong, {{K::Escape}, {K::Character, kZhong}}},
        // A sequence broken off by a byte no sequence holds: that byte is a key of its own.
        {"\x1b[\ry", {{K::Other, "\x1b["}, {K::Enter}, {K::Character, "y"}}},
        {"\x1bO\x1b", {{K::Other, "\x1bO"}, {K::Escape}}},
        // Bytes that are no whole character: "?" each, and the byte that broke a character starts the next key.
        {"\x80", {{K::Character, "?"}}},
        {"\xff"
         "a",
         {{K::Character, "?"}, {K::Character, "a"}}},
        {"\xe9\r", {{K::Character, "?"}, {K::Enter}}},
        {"\xe4"
         "A",
         {{K::Character, "?"}, {K::Character, "A"}}},
        {"\xe4\xb8\r", {{K::Character, "?"}, {K::Character, "?"}, {K::Enter}}},
        {"\xf0\x9f\x98" + kZhong,
         {{K::Character, "?"}, {K::Character, "?"}, {K::Character, "?"}, {K::Character, kZhong}}},
        {"\xe4\xb8", {{K::Character, "?"}, {K::Character, "?"}}},
        // Whole in form but no character (overlong, surrogate, past U+10FFFF): one "?".
        {"\xe0\x80\xaf"
         "\xed\xa0\x80"
         "\xf4\x90\x80\x80",
         {{K::Character, "?"}, {K::Character, "?"}, {K::Character, "?"}}},
        {"\xc0\xaf", {{K::Character, "?"}, {K::Character, "?"}}},
    };
    for (const auto& c : cases) {
        const std::vector<Key> keys = keysOf(c.bytes);
        EXPECT_EQ(describe(keys), describe(c.keys)) << ::testing::PrintToString(c.bytes);
    }
    TypedBytes nothing("");
    EXPECT_EQ(readKey(nothing).kind, K::Gone);
}

TEST(CharacterColumns, AsTheTerminalDrawsThem) {
    const struct {
        std::string character;
        int columns;
    } cases[] = {
        {"a", 1},   {kEAcute, 1},        {kZhong, 2}, {kWideComma, 2}, {kHangul, 2},
        {kGrin, 2}, {kRocket, 2},        {kCheck, 2}, {kAcute, 0},     {kZeroWidthJoiner, 0},
        {"", 0},    {"\xe2\x9c\x94", 1},  // ✔ heavy check mark: a text dingbat, narrow
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterColumns(c.character), c.columns) << ::testing::PrintToString(c.character);
}

struct EditCase {
    const char* name;
    std::string keys;
    std::string echo;  // everything shown, in order
    LineEditor::State state;
    std::string line = {};  // when the line is done
    bool hidden = false;
    std::string prompt = {};
    int columns = 80;
};

// Feeds the keys until the editor is done with the line (or the keys run out).
void expectEdited(const EditCase& c) {
    LineEditor editor(c.hidden, c.prompt, {c.columns});
    std::string echo;
    LineEditor::State state = LineEditor::State::Editing;
    for (const Key& key : keysOf(c.keys)) {
        const LineEditor::Step step = editor.feed(key);
        echo += step.echo;
        state = step.state;
        if (state != LineEditor::State::Editing) break;
    }
    EXPECT_EQ(echo, c.echo) << c.name;
    EXPECT_EQ(state, c.state) << c.name;
    if (state == LineEditor::State::LineDone) {
        EXPECT_EQ(editor.line(), c.line) << c.name;
    }
}

// The cursor to a column of the row `up` rows above, then the screen erased from there.
std::string backTo(int column, int up = 0) {
    return "\r" + sequence::cursorUp(up) + sequence::cursorForward(column) + std::string(sequence::kEraseBelow);
}

TEST(LineEditor, EditsLikeTheConsole) {
    using S = LineEditor::State;
    const EditCase cases[] = {
        {"TypedAndEntered", "Bob\r", "Bob\n", S::LineDone, "Bob\n"},
        {"EmptyLine", "\r", "\n", S::LineDone, "\n"},
        {"BackspaceTakesOneCharacter",
         "ab\x7f"
         "c\r",
         "ab" + backTo(1) + "c\n", S::LineDone, "ac\n"},
        {"CtrlHIsBackspaceToo", "ab\x08\r", "ab" + backTo(1) + "\n", S::LineDone, "a\n"},
        {"BackspaceTakesAChineseCharacterWithBothColumns", "a" + kZhong + "\x7f\r", "a" + kZhong + backTo(1) + "\n",
         S::LineDone, "a\n"},
        {"BackspaceOnAnEmptyLineDoesNothing",
         "\x7f"
         "a\r",
         "a\n", S::LineDone, "a\n"},
        {"CtrlUTakesTheWholeLine",
         "a" + kZhong +
             "\x15"
             "b\r",
         "a" + kZhong + backTo(0) + "b\n", S::LineDone, "b\n"},
        {"CtrlUGoesBackToTheEndOfThePrompt", "ab\x15\r", "ab" + backTo(6) + "\n", S::LineDone, "\n", false, "Name: "},
        {"CtrlDOnAnEmptyLineEndsTheInput", "\x04", "", S::InputEnded},
        {"CtrlDAfterTextIsIgnored", "a\x04\r", "a\n", S::LineDone, "a\n"},
        {"OtherSequencesAndControlKeysAreIgnored", "a\x1b[1;5D\x1b[15~\x02\x1bOP\x1b[Zb\r", "ab\n", S::LineDone,
         "ab\n"},
        {"TabVtAndFfGoIntoTheLineShownAsBlanks",
         "a\tb\x0b\x0c"
         "c\r",
         "a b  c\n", S::LineDone,
         "a\tb\x0b\x0c"
         "c\n"},
        {"BackspaceTakesATabWhole",
         "a\t\x7f"
         "b\r",
         "a " + backTo(1) + "b\n", S::LineDone, "ab\n"},
        {"EscapeThenALetterKeepsTheLetter", "\x1bK\r", "K\n", S::LineDone, "K\n"},
        {"PastedEscapeIsNotInserted", "x\x1b]2;pwn\x07y\r", "x]2;pwny\n", S::LineDone, "x]2;pwny\n"},
        {"BrokenCharacterIsAQuestionMarkAndEnterStillEnds", "caf\xe9\r", "caf?\n", S::LineDone, "caf?\n"},
        {"NoEnterYet", "ab", "ab", S::Editing},
        {"HiddenShowsNothingButTheLineEnd", "pw\x7fx\t\r", "\n", S::LineDone, "px\t\n", true},
        {"HiddenCtrlUShowsNothing", "pw\x15q\r", "\n", S::LineDone, "q\n", true},
        // Rows ten columns wide after a two-column prompt.
        {"BackspaceAtTheEndOfAFullRow", "abcdefgh\x7f\r", "abcdefgh" + backTo(9) + "\n", S::LineDone, "abcdefg\n",
         false, "> ", 10},
        // A full row holds the cursor at its end: its last character is written again to get there.
        {"BackspaceOfTheFirstCharacterOfTheSecondRow",
         "abcdefghi\x7f"
         "j\r",
         "abcdefghi" + backTo(9, 1) + "hj\n", S::LineDone, "abcdefghj\n", false, "> ", 10},
        {"WideCharacterThatWrappedLeavesNoTrace", "abcdefg" + kZhong + "\x7f\r",
         "abcdefg" + kZhong + backTo(9, 1) + "\n", S::LineDone, "abcdefg\n", false, "> ", 10},
        {"CtrlUOverTwoRows",
         "abcdefg" + kZhong +
             "\x15"
             "K\r",
         "abcdefg" + kZhong + backTo(2, 1) + "K\n", S::LineDone, "K\n", false, "> ", 10},
        {"EmojiTakeTwoColumns",
         "ab" + kRocket + kCheck +
             "\x7f\x7f"
             "Z\r",
         "ab" + kRocket + kCheck + backTo(6) + backTo(4) + "Z\n", S::LineDone, "abZ\n", false, "> ", 10},
        {"CombiningMarkTakenBackRedrawsItsBase", "e" + kAcute + "\x7f\r", "e" + kAcute + backTo(2) + "e\n", S::LineDone,
         "e\n", false, "> ", 10},
        {"PromptThatFillsTheRow", "ab\x15\r", "ab" + backTo(9, 1) + "9\n", S::LineDone, "\n", false, "0123456789", 10},
    };
    for (const EditCase& c : cases) expectEdited(c);
}

struct CursorCase {
    const char* name;
    std::string keys;
    std::string line;    // without its line end
    std::string before;  // the part of the line before the cursor
    bool hidden = false;
    EditingKeys editing = {};
    std::vector<std::string> history = {};
};

TEST(LineEditor, EditingKeysChangeTheLineAtTheCursor) {
    const EditingKeys stty{0x08, 0x0b, 0x18};  // erase ^H, kill ^K, werase ^X
    const CursorCase cases[] = {
        {"TypingInsertsAtTheCursor", "abc" + kLeft + "X", "abXc", "abX"},
        {"LeftAndRightStopAtTheEnds", kLeft + "a" + kRight + kRight + kLeft + kLeft + kLeft + "b", "ba", "b"},
        {"LeftPassesAChineseCharacterWhole", "a" + kZhong + kLeft + "b", "ab" + kZhong, "ab"},
        {"LeftPassesACharacterWithItsMarkWhole", "e" + kAcute + kLeft + "x", "xe" + kAcute, "x"},
        {"LeftPassesAJoinedEmojiWhole", "a" + kFamily + kLeft + "x", "ax" + kFamily, "ax"},
        {"LeftPassesAFlagWhole", "a" + kFlag + kLeft + "x", "ax" + kFlag, "ax"},
        {"LeftPassesAnEmojiWithItsSkinToneWhole", "a" + kGrin + kSkinTone + kLeft + "x", "ax" + kGrin + kSkinTone,
         "ax"},
        {"RightPassesAnEmojiWithItsSelectorWhole", kHeart + kEmojiStyle + "b" + kHome + kRight + "x",
         kHeart + kEmojiStyle + "xb", kHeart + kEmojiStyle + "x"},
        {"HomeAndEnd", "bc" + kHome + "a" + kEnd + "d", "abcd", "abcd"},
        {"HomeAndEndInApplicationModeAndAsTildeKeys", "bc\x1bOHa\x1b[4~d\x1b[1~", "abcd", ""},
        {"CtrlAAndCtrlE",
         "bc\x01"
         "a\x05"
         "d",
         "abcd", "abcd"},
        {"DeleteTakesTheCharacterUnderTheCursor", "abc" + kLeft + kLeft + kDeleteKey, "ac", "a"},
        {"DeleteAtTheEndDoesNothing", "ab" + kDeleteKey, "ab", "ab"},
        {"DeleteTakesAJoinedEmojiWhole", "a" + kFamily + "b" + kHome + kRight + kDeleteKey, "ab", "a"},
        {"BackspaceInTheMiddle", "abc" + kLeft + "\x7f", "ac", "a"},
        {"InsertTypesOverUntilPressedAgain", "abcd" + kHome + kInsert + "xy" + kInsert + "z", "xyzcd", "xyz"},
        {"TypingOverAWideCharacterReplacesIt", kZhong + "b" + kHome + kInsert + "x", "xb", "x"},
        {"TypingOverAtTheEndAppends", "ab" + kInsert + "c", "abc", "abc"},
        {"CtrlWErasesTheBlanksAndTheWordBeforeTheCursor", "ab cd \t ef" + kLeft + kLeft + "\x17", "ab ef", "ab "},
        {"CtrlWTakesChineseAsPartOfAWord", "x " + kZhong + kZhong + "\x17", "x ", "x "},
        {"CtrlUTakesTheWholeLineWhereverTheCursorIs", "abc" + kLeft + "\x15", "", ""},
        {"KeysAsSttySetThem", "ab cd\x18\x17\x15\x08", "ab", "ab", false, stty},
        // A key stty names edits, even one that would otherwise go into the line as a blank.
        {"KillKeyAsSttySetIt", "ab\x0b", "", "", false, stty},
        {"KeysSetToNothingDoNothing", "ab cd\x17\x15", "ab cd", "ab cd", false, EditingKeys{0x7f, 0, 0}},
        {"HiddenEditsTheSame", "pw" + kLeft + "x" + kHome + kDeleteKey, "xw", "", true},
        {"C1ControlsAndSeparatorsStayInTheLine", "a" + kNextLine + kLineSeparator + "b",
         "a" + kNextLine + kLineSeparator + "b", "a" + kNextLine + kLineSeparator + "b"},
        {"UpRecallsTheLinesTypedBeforeNewestFirst", kUp + kUp, "one", "one", false, {}, {"one", "two"}},
        {"UpStopsAtTheOldest", kUp + kUp + kUp + "!", "one!", "one!", false, {}, {"one", "two"}},
        {"DownComesBackToTheLineBeingTyped",
         "x" + kUp + kUp + kDown + kDown + "y",
         "xy",
         "xy",
         false,
         {},
         {"one", "two"}},
        {"ARecalledLineIsEditedLikeATypedOne", kUp + kLeft + "\x7f", "oe", "o", false, {}, {"one"}},
        {"HiddenInputRecallsNothing", "p" + kUp, "p", "p", true, {}, {"one"}},
    };
    for (const CursorCase& c : cases) {
        LineEditor editor(c.hidden, "> ", {20, 5}, c.editing, c.history);
        std::string echo;
        for (const Key& key : keysOf(c.keys)) echo += editor.feed(key).echo;
        EXPECT_EQ(editor.line(), c.line + "\n") << c.name;
        EXPECT_EQ(editor.cursorByte(), c.before.size()) << c.name;
        if (c.hidden) {
            EXPECT_EQ(echo, "") << c.name;
        }
    }
}

TEST(LineEditor, ShowsControlsAsQuestionMarksAndNeverWritesJoiners) {
    const struct {
        const char* name;
        std::string keys;
        std::string echo;
    } cases[] = {
        // A typed CSI "2J" and OSC "2;owned" ST: shown, never acted on.
        {"C1Controls",
         "\xc2\x9b"
         "2J\xc2\x9d"
         "2;x\xc2\x9c",
         "?2J?2;x?"},
        {"LineAndParagraphSeparators",
         "a" + kLineSeparator +
             "\xe2\x80\xa9"
             "b" +
             kNextLine,
         "a??b?"},
        {"JoinedEmojiShowAsTheirParts", kFamily, kMan + kWoman + kGirl},
        {"EmojiSelectorIsNotWritten", kHeart + kEmojiStyle + "a", kHeart + "a"},
        {"FlagsShowAsTheirLetters", kFlag + "\xf0\x9f\x87\xa6", "CNA"},
        {"SkinToneAfterAnEmojiIsNotWritten", kGrin + kSkinTone + " " + kSkinTone, kGrin + " " + kSkinTone},
    };
    for (const auto& c : cases) {
        LineEditor editor(false, "", {80, 24});
        std::string echo;
        for (const Key& key : keysOf(c.keys)) echo += editor.feed(key).echo;
        EXPECT_EQ(echo, c.echo) << c.name;
        EXPECT_EQ(editor.line(), c.keys + "\n") << c.name;
    }
}

// A line taller than the screen: an edit that reaches rows scrolled off the top draws the prompt and the
// line afresh from the screen's top; one below them is drawn in place.
TEST(LineEditor, LineTallerThanTheScreenIsDrawnAfreshFromTheTop) {
    const std::string afresh = std::string(sequence::kCursorHome) + std::string(sequence::kEraseBelow) + "> ";
    LineEditor editor(false, "> ", {10, 4});
    for (const Key& key : keysOf(std::string(48, 'a'))) editor.feed(key);  // five rows, the last one full
    EXPECT_EQ(editor.feed(keysOf("\x7f").front()).echo, backTo(9));
    EXPECT_EQ(editor.feed(keysOf("\x15").front()).echo, afresh);
    for (const Key& key : keysOf(std::string(48, 'b'))) editor.feed(key);
    // Home: the line's start is off the screen, so the cursor stops at the top row. Typing there draws all
    // afresh, and the cursor again stops at the top row, three rows above the end.
    editor.feed(keysOf(kHome).front());
    EXPECT_EQ(editor.feed(keysOf("c").front()).echo,
              afresh + "c" + std::string(48, 'b') + "\r" + sequence::cursorUp(3));
    EXPECT_EQ(editor.line(), "c" + std::string(48, 'b') + "\n");
}

// Without escapes (a dumb terminal, or one of unknown size) the editor backs over columns with
// backspaces; what it cannot reach that way it writes afresh on a new row.
TEST(LineEditor, WithoutCursorMovementBackspacesOrWritesAfresh) {
    const struct {
        const char* name;
        std::string keys;
        LineScreen screen;
        std::string echo;
    } cases[] = {
        {"BackspaceBlanksTheCharacter", "ab\x7f", {0, 0, false}, "ab\b \b"},
        {"BackspaceOverAWideCharacter", kZhong + "\x7f", {0, 0, false}, kZhong + "\b\b  \b\b"},
        {"BackspaceOverAMarkWritesItsBaseAgain", "e" + kAcute + "\x7f", {0, 0, false}, "e" + kAcute + "\be"},
        {"BackspaceOverAnEmojiSelector", kHeart + kEmojiStyle + "\x7f", {0, 0, false}, kHeart + "\b" + kHeart},
        {"LeftAndInsertRewriteTheRest", "ac" + kLeft + "b", {0, 0, false}, "ac\bbc\b"},
        {"SizeUnknownErasesAsADumbTerminal",
         std::string(85, 'a') + "\x7f",
         {0, 0, true},
         std::string(85, 'a') + "\b \b"},
        // Twenty columns: the wide character wraps; erasing it needs the row above, so all is written anew.
        {"EraseAcrossARowIsWrittenAfresh",
         std::string(17, 'A') + kZhong + "\x15",
         {20, 24, false},
         std::string(17, 'A') + " " + kZhong + "\n> "},
    };
    for (const auto& c : cases) {
        LineEditor editor(false, "> ", c.screen);
        std::string echo;
        for (const Key& key : keysOf(c.keys)) echo += editor.feed(key).echo;
        EXPECT_EQ(echo, c.echo) << c.name;
    }
}

TEST(LineEditor, ResizeDrawsThePromptAndLineAgainFromTheirFirstRow) {
    LineEditor editor(false, "> ", {10});
    for (const Key& key : keysOf("abcdefghij")) editor.feed(key);
    const std::string whole = std::string(sequence::kEraseBelow) + "> abcdefghij";
    EXPECT_EQ(editor.resize(10), "");
    // Twenty columns: one row. Six: "> abcd", "efghij" (full, the cursor at its end).
    EXPECT_EQ(editor.resize(20), "\r" + whole);
    EXPECT_EQ(editor.resize(6), "\r" + sequence::cursorUp(1) + whole);
    // Then the line is edited on the new rows.
    EXPECT_EQ(editor.feed(keysOf("\x7f").front()).echo, backTo(5));
    EXPECT_EQ(editor.redraw(), "\r" + std::string(sequence::kEraseBelow) + "> abcdefghi");
    LineEditor hidden(true, "> ", {10});
    hidden.feed(keysOf("a").front());
    EXPECT_EQ(hidden.resize(20), "");
    EXPECT_EQ(hidden.redraw(), "");
}

TEST(LineEditor, TerminalGoneEndsTheInput) {
    LineEditor editor(false);
    editor.feed({Key::Kind::Character, "a"});
    EXPECT_EQ(editor.feed({Key::Kind::Gone}).state, LineEditor::State::InputEnded);
}

}  // namespace
}  // namespace quorvale::terminal
