// The Guide's running state and `say`, which writes each line in the language `lan` selects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/settings.h"
#include "console/console.h"

namespace quorvale::guide {

// One line of the Guide in both of its forms.
struct TextPair {
    std::string_view chinese;
    std::string_view english;
};

// What the Guide's procedures share while it runs.
struct Guide {
    Console& console;
    const Settings& settings;
    std::int32_t lan = 0;  // language selector: a positive odd number means English
};

// True when `lan` selects English: only a remainder of 1 does; C++ % keeps the sign, so -1 is Chinese.
bool isEnglish(std::int32_t lan);

// Writes one text of the pair and a line end, in one write so the line shows at once.
void say(Guide& guide, std::string_view chinese, std::string_view english);

// Writes each pair through `say`, in order.
template <std::size_t N>
void sayLines(Guide& guide, const TextPair (&lines)[N]) {
    for (const TextPair& line : lines) say(guide, line.chinese, line.english);
}

}  // namespace quorvale::guide
