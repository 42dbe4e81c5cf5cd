// The Launcher's loading box animation: two letters moving inside a box over five frames.
#include <array>
#include <string>
#include <string_view>

#include "launcher/launcher.h"

namespace quorvale::launcher {

namespace {

constexpr std::string_view kBorder = "+------------+\n";
constexpr std::string_view kCaption = "   加载中...  \n";

struct Frame {
    std::array<std::string_view, 3> rows;  // inner rows, top to bottom
    int ms;
};

constexpr std::array<Frame, 5> kFrames = {{
    {{"|            |", "|            |", "|  W   F     |"}, 250},
    {{"|            |", "|            |", "|     W F    |"}, 250},
    {{"|            |", "|       W    |", "|       F    |"}, 250},
    {{"|            |", "|     W      |", "|     F      |"}, 250},
    {{"|     W      |", "|            |", "|     F      |"}, 1000},
}};

}  // namespace

void start(Console& console) {
    for (const Frame& frame : kFrames) {
        // Every frame is cleared and drawn whole, never over the one before.
        console.command("cls");
        std::string box(kBorder);
        for (std::string_view row : frame.rows) {
            box.append(row);
            box += '\n';
        }
        box.append(kBorder);
        box.append(kCaption);
        console.write(box);
        console.sleep(frame.ms);
    }
    console.command("cls");
}

}  // namespace quorvale::launcher
