// The output filter: control bytes from user text reach no terminal, pipe or file.
#include <gtest/gtest.h>

#include "console/terminal/terminal_text.h"

namespace quorvale::terminal {
namespace {

TEST(HarmlessControls, ControlsBecomeQuestionMarksAndTextStays) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"T\033]2;pwn\007om", "T?]2;pwn?om"},
        {"\033]52;c;aGk=\007", "?]52;c;aGk=?"},
        {"a\rb\bc\x7f"
         "d",
         "a?b?c?d"},
        {std::string("x\0y", 3), "x?y"},
        {"line\n\tindented\n", "line\n\tindented\n"},
        {"中文:Tom 1 2", "中文:Tom 1 2"},
        {"\x81\x40\xfe\xfe", "\x81\x40\xfe\xfe"},
    };
    for (const auto& c : cases) EXPECT_EQ(harmlessControls(c.text), c.shown) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace quorvale::terminal
