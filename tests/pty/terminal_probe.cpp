// Probe for the pty tests: drives the terminal backend through one scripted scene chosen by argv[1].
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/box_layout.h"
#include "console/input.h"
#include "console/run_program.h"
#include "console/terminal/key_input.h"
#include "console/terminal/terminal_box.h"
#include "console/terminal/terminal_modes.h"
#include "suite/programs.h"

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

std::string answerName(int answer) {
    return answer == quorvale::box::kAnswerOk ? "OK" : answer == quorvale::box::kAnswerCancel ? "Cancel" : "unasked";
}

int askBox(Console& console, unsigned buttons) {
    const int answer = console.box("第一行\n第二行", "标题", buttons | quorvale::box::kIconQuestion);
    console.write("answer:" + answerName(answer) + "\n");
    return answer;
}

unsigned buttonsNamed(const std::string& name) { return name == "ok" ? quorvale::box::kOk : quorvale::box::kOkCancel; }

// A box ("ok" or "okcancel"), then a read: keys the box ignored must not reach the read.
int boxThenRead(Console& console, const std::string& buttons) {
    const int answer = askBox(console, buttonsNamed(buttons));
    console.write("hex:" + hex(quorvale::readWord(console.in())) + "\n");
    return answer;
}

// An OK box with the given text (lines split at line feeds), below a line that does not end.
int boxWithText(Console& console, const std::string& text) {
    console.write("above");
    const int answer = console.box(text, "Help", quorvale::box::kOk);
    console.write("answer:" + answerName(answer) + "\n");
    return answer;
}

// The terminal box drawn without any escape sequence, as for a terminal that cannot take them.
int plainBox() {
    using namespace quorvale::terminal;
    installRestorers(true, -1);  // modes put back at exit; no reset sequence written
    const ModeGuard keysMode;
    TerminalEdge edge(Encoding::Utf8, STDIN_FILENO);
    KeyReader keys(edge);
    const BoxLayoutForSize layout = [](int columns, int rows) {
        return quorvale::layoutBox("第一行\n第二行", "标题", quorvale::box::kOkCancel | quorvale::box::kIconQuestion,
                                   columns, rows);
    };
    const int answer = runTerminalBox(layout, true, {STDOUT_FILENO, edge, true, false}, keys);
    const std::string line = "answer:" + answerName(answer) + "\n";
    return write(STDOUT_FILENO, line.data(), line.size()) < 0 ? 70 : answer;
}

// Colours set and input hidden, then a pause that waits for a key until a signal ends the program.
int waitForSignal(Console& console) {
    console.command("color 1f");
    console.command("title T");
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

// Bytes typed on the terminal and not read yet.
int typedBytesWaiting() {
    int count = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &count) == 0 ? count : 0;
}

// A wait the test types into: short waits until its keys are on the terminal, unread (the test sees the
// line written before it and then types), or five seconds at most when no key comes.
void waitForTypedKeys(Console& console) {
    constexpr int kStepMs = 10;
    constexpr int kLongestMs = 5000;
    for (int waited = 0; waited < kLongestMs && typedBytesWaiting() == 0; waited += kStepMs) console.sleep(kStepMs);
}

// An animation's wait, then a prompt: keys typed during the wait belong to the prompt.
int readAfterWait(Console& console) {
    console.write("loading\n");
    waitForTypedKeys(console);
    console.write("name:");
    console.write("hex:" + hex(quorvale::readWord(console.in())) + "\n");
    return 0;
}

// A box that appears after a wait, then a read: a key typed during the wait is for the read.
int boxAfterWait(Console& console) {
    console.write("ready\n");
    waitForTypedKeys(console);
    const int answer = askBox(console, quorvale::box::kOkCancel);
    console.write("hex:" + hex(quorvale::readWord(console.in())) + "\n");
    return answer;
}

// Writes each word read back as a name until the input ends.
int sayNames(Console& console) {
    try {
        for (;;) console.write("name:" + quorvale::readWord(console.in()) + "\n");
    } catch (const quorvale::InputEnded&) {
    }
    return 0;
}

// A prompt, then each line read written back after "got:", until the input ends.
int promptLines(Console& console) {
    std::string line;
    for (;;) {
        console.write("Name: ");
        if (!std::getline(console.in(), line)) return 0;
        console.write("got:" + line + "\n");
    }
}

// Colours and title set, then the target started; "back" when this program goes on after it.
int startThenGoOn(Console& console, const std::string& target) {
    console.command("title T");
    console.command("color 1f");
    console.command("start " + target);
    console.write("back\n");
    return 0;
}

int startThenEnd(Console& console, const std::string& target) {
    console.write("before\n");
    console.command("start " + target);
    return 0;
}

// A failure escaping the program, with colours and hidden input in place.
int failWithColours(Console& console) {
    console.command("color 1f");
    console.hideInput(true);
    console.write("ready\n");
    throw std::runtime_error("probe failure");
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

// Title and colours set (black on white), then a prompt and a word read: the live read that a stop and a
// continue must leave as it was.
int promptWithColours(Console& console) {
    console.command("title T");
    console.command("color 70");
    console.write("name:");
    console.write("hex:" + hex(quorvale::readWord(console.in())) + "\n");
    return 0;
}

// Title and colours set, then a wait of the given length (a signal may end it), then the end.
// Half a row, a wait of ms, then the rest of the row: a stop in the wait comes in the middle of a row.
int halfRowThenWait(Console& console, const std::string& ms) {
    console.write("half a row");
    console.sleep(std::atoi(ms.c_str()));
    console.write(" and the rest\n");
    return 0;
}

int coloursThenWait(Console& console, const std::string& ms) {
    console.command("title T");
    console.command("color 1f");
    console.write("ready\n");
    console.sleep(std::atoi(ms.c_str()));
    console.write("done\n");
    return 0;
}

// Keys typed during a wait are kept when a box appears; after the box the target is started, and this
// program goes on ("back") or ends right after.
int keptThenStart(Console& console, const std::string& target, bool goOn) {
    console.write("ready\n");
    console.sleep(400);
    console.box("box", "box", quorvale::box::kOk);
    console.command("start " + target);
    if (goOn) console.write("back\n");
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

int runScene(Console& console, const std::string& scene, const std::string& argument) {
    if (scene == "throw") return failWithColours(console);
    if (scene == "start-then-end") return startThenEnd(console, argument);
    if (scene == "write") return writeText(console);
    if (scene == "read") {
        echoWordsInHex(console);
        return 0;
    }
    if (scene == "wait-twice") return waitTwice(console);
    if (scene == "pause") return pauseThenRead(console);
    if (scene == "box") return askBox(console, quorvale::box::kOkCancel);
    // The answer is the status alone: once the terminal is gone, a write would lose the output.
    if (scene == "box-nohup") return console.box("第一行\n第二行", "标题", quorvale::box::kOkCancel);
    if (scene == "box-ok") return askBox(console, quorvale::box::kOk);
    if (scene == "signal") return waitForSignal(console);
    if (scene == "exit-changed") return exitChanged(console);
    if (scene == "secret") return readSecret(console);
    if (scene == "commands") return runCommands(console);
    if (scene == "start") return startTarget(console, argument);
    if (scene == "start-then-go-on") return startThenGoOn(console, argument);
    if (scene == "read-after-wait") return readAfterWait(console);
    if (scene == "box-after-wait") return boxAfterWait(console);
    if (scene == "say") return sayNames(console);
    if (scene == "box-then-read") return boxThenRead(console, argument);
    if (scene == "box-text") return boxWithText(console, argument);
    if (scene == "prompt-lines") return promptLines(console);
    if (scene == "prompt") return promptWithColours(console);
    if (scene == "colours-then-wait") return coloursThenWait(console, argument);
    if (scene == "half-row-then-wait") return halfRowThenWait(console, argument);
    if (scene == "kept-then-start-then-end") return keptThenStart(console, argument, false);
    if (scene == "kept-then-start-then-go-on") return keptThenStart(console, argument, true);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "";
    const std::string argument = argc > 2 ? argv[2] : "";
    // A terminal that goes away then shows as the end of key reads, not as SIGHUP.
    if (scene == "box-nohup") std::signal(SIGHUP, SIG_IGN);

    if (scene == "plain-box") return plainBox();
    // Every scene as the programs run: a start at the end hands over, a gone reader ends by SIGPIPE.
    return quorvale::runOnPlatformConsole("terminal_probe", quorvale::suite::kPrograms,
                                          [&](Console& console) { return runScene(console, scene, argument); });
}
