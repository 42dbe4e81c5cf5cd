// Looking for a text in what a run showed, with a failure message that shows where it was sought.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvale::testing {

// How much of the run a failure shows around the place where the text was sought.
constexpr std::size_t kShownAround = 600;

// Succeeds when `text` occurs in `shown` at or after `from`. On failure the message names the text
// sought and prints the part of the run it was sought in (its start, its end, or all of it when short).
inline ::testing::AssertionResult hasText(std::string_view shown, std::string_view text, std::size_t from = 0) {
    if (from <= shown.size() && shown.find(text, from) != std::string_view::npos) {
        return ::testing::AssertionSuccess();
    }
    const std::string_view searched = shown.substr(std::min(from, shown.size()));
    std::string excerpt;
    if (searched.size() <= 2 * kShownAround) {
        excerpt = std::string(searched);
    } else {
        excerpt = std::string(searched.substr(0, kShownAround)) + "\n[...]\n" +
                  std::string(searched.substr(searched.size() - kShownAround));
    }
    return ::testing::AssertionFailure() << "expected to find:\n"
                                         << text << "\nin what the run showed"
                                         << (from > 0 ? " (from byte " + std::to_string(from) + ")" : "") << ":\n"
                                         << excerpt;
}

// Succeeds when `text` does not occur in `shown`; on failure prints the run around where it was found.
inline ::testing::AssertionResult lacksText(std::string_view shown, std::string_view text) {
    const std::size_t at = shown.find(text);
    if (at == std::string_view::npos) return ::testing::AssertionSuccess();
    const std::size_t start = at > kShownAround ? at - kShownAround : 0;
    return ::testing::AssertionFailure() << "did not expect to find:\n"
                                         << text << "\nbut the run showed it at byte " << at << ":\n"
                                         << shown.substr(start, 2 * kShownAround + text.size());
}

}  // namespace quorvale::testing
