// Probe for the pty tests: drives the terminal backend through one scripted scene chosen by argv[1].
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/input.h"
#include "console/platform_console.h"

namespace {

using quorvale::Console;

std::string hex(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

// Writes each word read as "hex:<GBK bytes>" until the input ends, then "eof".
void echoWordsInHex(Console& console) {
    try {
        for (;;) console.write("hex:" + hex(quorvale::readWord(console.in())) + "\n");
    } catch (const quorvale::InputEnded&) {
        console.write("eof\n");
    }
}

// Chinese text, a character written byte by byte like the typewriter, and a byte that is no GBK.
int writeText(Console& console) {
    console.write("中文输出");
    const std::string character = "字";
    console.write(character.substr(0, 1));
    console.sleep(30);
    console.write(character.substr(1));
    console.write("\xff\n");
    console.write("end\n");
    return 0;
}

// A write and two waits in a row, and how long they took as the probe's own clock saw it.
int waitTwice(Console& console) {
    const auto start = std::chrono::steady_clock::now();
    console.write("a\n");
    console.sleep(100);
    console.sleep(100);
    const auto waited = std::chrono::steady_clock::now() - start;
    console.write("waited:" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                  "\n");
    return 0;
}

int pauseThenRead(Console& console) {
    console.command("pause");
    console.write("after-pause\n");
    echoWordsInHex(console);
    return 0;
}

int askBox(Console& console, unsigned buttons) {
    const int answer = console.box("第一行\n第二行", "标题", buttons | quorvale::box::kIconQuestion);
    console.write(answer == quorvale::box::kAnswerOk ? "answer:OK\n" : "answer:Cancel\n");
    return answer;
}

// Colours set and input hidden, then a pause that waits for a key until a signal ends the program.
int waitForSignal(Console& console) {
    console.command("color 1f");
    console.hideInput(true);
    console.write("ready\n");
    for (;;) console.command("pause");
}

// Leaves colours and hidden input in place and just ends: the exit restorers must undo them.
int exitChanged(Console& console) {
    console.command("color 1f");
    console.hideInput(true);
    console.write("ready\n");
    return 0;
}

int readSecret(Console& console) {
    console.hideInput(true);
    console.write("secret:");
    const std::string word = quorvale::readWord(console.in());
    console.hideInput(false);
    console.write("hex:" + hex(word) + "\n");
    return 0;
}

int runCommands(Console& console) {
    console.command("cls");
    console.command("title 标题");
    console.command("color 1f");
    console.command("color 77");
    console.command("color 1");
    console.command("dir");
    console.write("done\n");
    return 0;
}

// "start" of the target, then whether a child process was left behind.
int startTarget(Console& console, const std::string& target) {
    console.command("start " + target);
    int status = 0;
    const bool noChild = waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
    console.write(noChild ? "no-children\n" : "child-left\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "";
    const std::string argument = argc > 2 ? argv[2] : "";
    // A terminal that goes away then shows as the end of key reads, not as SIGHUP.
    if (scene == "box-nohup") std::signal(SIGHUP, SIG_IGN);

    auto console = quorvale::makePlatformConsole();
    if (scene == "write") return writeText(*console);
    if (scene == "read") {
        echoWordsInHex(*console);
        return 0;
    }
    if (scene == "wait-twice") return waitTwice(*console);
    if (scene == "pause") return pauseThenRead(*console);
    if (scene == "box" || scene == "box-nohup") return askBox(*console, quorvale::box::kOkCancel);
    if (scene == "box-ok") return askBox(*console, quorvale::box::kOk);
    if (scene == "signal") return waitForSignal(*console);
    if (scene == "exit-changed") return exitChanged(*console);
    if (scene == "secret") return readSecret(*console);
    if (scene == "commands") return runCommands(*console);
    if (scene == "start") return startTarget(*console, argument);
    return 64;
}
