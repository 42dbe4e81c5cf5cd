// The tests' literals in UTF-8, for what a UTF-8 terminal shows or sends.
#pragma once

#include <string>
#include <string_view>

namespace quorvale::testing {

// The UTF-8 form of a literal of the tests, which the build compiles to GBK like every literal; converted by
// iconv itself, not by the code under test.
std::string utf8(std::string_view gbk);

// A character GBK has no place for (U+1F600, an emoji), in UTF-8.
constexpr std::string_view kEmoji = "\xf0\x9f\x98\x80";

}  // namespace quorvale::testing
