// `say`: one line of the Guide in the chosen language.
#include "guide/say.h"

#include <string>

namespace quorvale::guide {

bool isEnglish(std::int32_t lan) { return lan % 2 == 1; }

void say(Guide& guide, std::string_view chinese, std::string_view english) {
    std::string line(isEnglish(guide.lan) ? english : chinese);
    line += '\n';
    guide.console.write(line);
}

}  // namespace quorvale::guide
