// Keys split from terminal bytes, and the line editor that turns them into a line and its echo.
#include "console/terminal/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/key_input.h"

namespace quorvale::terminal {
namespace {

// UTF-8 as typed on the terminal, spelled in bytes: this file's literals are compiled to GBK.
const std::string kZhong = "\xe4\xb8\xad";      // 中
const std::string kGrin = "\xf0\x9f\x98\x80";   // 😀
const std::string kHangul = "\xed\x95\x9c";     // 한
const std::string kWideComma = "\xef\xbc\x8c";  // full-width comma
const std::string kEAcute = "\xc3\xa9";         // é

// Bytes typed all at once: every byte follows at once, then nothing more comes.
class TypedBytes final : public ByteSource {
public:
    explicit TypedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    bool first(unsigned char& byte) override { return take(byte); }
    bool following(unsigned char& byte) override { return take(byte); }
    bool done() const { return at_ == bytes_.size(); }

private:
    bool take(unsigned char& byte) {
        if (at_ == bytes_.size()) return false;
        byte = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    std::string bytes_;
    std::size_t at_ = 0;
};

std::vector<Key> keysOf(const std::string& bytes) {
    TypedBytes typed(bytes);
    std::vector<Key> keys;
    while (!typed.done()) keys.push_back(readKey(typed));
    return keys;
}

TEST(ReadKey, EachKeyWhole) {
    using K = Key::Kind;
    const struct {
        std::string bytes;
        K kind;
        std::string text;
    } cases[] = {
        {"a", K::Character, "a"},
        {kZhong, K::Character, kZhong},
        {kGrin, K::Character, kGrin},
        {"\r", K::Enter, ""},
        {"\n", K::Enter, ""},
        {"\x1b", K::Escape, ""},
        {"\x1b[A", K::Other, ""},
        {"\x1b[1;5C", K::Other, ""},
        {"\x1bOP", K::Other, ""},
        {"\x1b]", K::Other, ""},
        {"\x7f", K::Control, "\x7f"},
        {"\x15", K::Control, "\x15"},
        {"\x04", K::Control, "\x04"},
        {"\x80", K::Other, ""},
        {"\xe4\xb8", K::Other, ""},
        {"\xe4"
         "a",
         K::Other, ""},
    };
    for (const auto& c : cases) {
        TypedBytes typed(c.bytes);
        const Key key = readKey(typed);
        EXPECT_EQ(key.kind, c.kind) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(key.text, c.text) << ::testing::PrintToString(c.bytes);
        EXPECT_TRUE(typed.done()) << ::testing::PrintToString(c.bytes);
    }
    TypedBytes nothing("");
    EXPECT_EQ(readKey(nothing).kind, K::Gone);
}

TEST(CharacterColumns, WideCharactersTakeTwo) {
    EXPECT_EQ(characterColumns("a"), 1);
    EXPECT_EQ(characterColumns(kEAcute), 1);
    EXPECT_EQ(characterColumns(kZhong), 2);
    EXPECT_EQ(characterColumns(kWideComma), 2);
    EXPECT_EQ(characterColumns(kHangul), 2);
    EXPECT_EQ(characterColumns(kGrin), 2);
    EXPECT_EQ(characterColumns(""), 0);
}

struct EditCase {
    const char* name;
    bool hidden;
    std::string keys;
    std::string echo;  // everything shown, in order
    LineEditor::State state;
    std::string line;  // when the line is done
};

// Feeds the keys until the editor is done with the line (or the keys run out).
void expectEdited(const EditCase& c) {
    LineEditor editor(c.hidden);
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

TEST(LineEditor, EditsLikeTheConsole) {
    using S = LineEditor::State;
    const EditCase cases[] = {
        {"TypedAndEntered", false, "Bob\r", "Bob\n", S::LineDone, "Bob\n"},
        {"EmptyLine", false, "\r", "\n", S::LineDone, "\n"},
        {"BackspaceTakesOneCharacter", false,
         "ab\x7f"
         "c\r",
         "ab\b \bc\n", S::LineDone, "ac\n"},
        {"CtrlHIsBackspaceToo", false, "ab\x08\r", "ab\b \b\n", S::LineDone, "a\n"},
        {"BackspaceTakesAChineseCharacterWithBothColumns", false, "a" + kZhong + "\x7f\r",
         "a" + kZhong + "\b\b  \b\b\n", S::LineDone, "a\n"},
        {"BackspaceOnAnEmptyLineDoesNothing", false,
         "\x7f"
         "a\r",
         "a\n", S::LineDone, "a\n"},
        {"CtrlUTakesTheWholeLine", false,
         "a" + kZhong +
             "\x15"
             "b\r",
         "a" + kZhong + "\b\b\b   \b\b\bb\n", S::LineDone, "b\n"},
        {"CtrlDOnAnEmptyLineEndsTheInput", false, "\x04", "", S::InputEnded, ""},
        {"CtrlDAfterTextIsIgnored", false, "a\x04\r", "a\n", S::LineDone, "a\n"},
        {"EscapeSequencesAndControlKeysAreIgnored", false, "a\x1b[A\x1b[3~\x01\x1bx\tb\r", "ab\n", S::LineDone, "ab\n"},
        {"PastedEscapeIsNotInserted", false, "x\x1b]2;pwn\x07y\r", "x2;pwny\n", S::LineDone, "x2;pwny\n"},
        {"NoEnterYet", false, "ab", "ab", S::Editing, ""},
        {"HiddenShowsNothingButTheLineEnd", true, "pw\x7fx\r", "\n", S::LineDone, "px\n"},
        {"HiddenCtrlUShowsNothing", true, "pw\x15q\r", "\n", S::LineDone, "q\n"},
    };
    for (const EditCase& c : cases) expectEdited(c);
}

TEST(LineEditor, TerminalGoneEndsTheInput) {
    LineEditor editor(false);
    editor.feed({Key::Kind::Character, "a"});
    EXPECT_EQ(editor.feed({Key::Kind::Gone}).state, LineEditor::State::InputEnded);
}

}  // namespace
}  // namespace quorvale::terminal
