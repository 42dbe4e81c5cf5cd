// Every program under many seeded random inputs: it ends at end of input with status 0 within a
// bounded number of events, and what it shows stays consistent. A failing seed prints its input.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>

#include "console/scripted_console.h"
#include "guide/guide.h"
#include "launcher/launcher.h"
#include "shell/profile.h"
#include "shell/shell.h"
#include "shell_fixture.h"

namespace quorvale::testing {
namespace {

constexpr int kSeeds = 150;
constexpr std::size_t kEventLimit = 400000;

// Pieces a user might type: menu letters, lower case, numbers of every size, words, Chinese bytes.
const char* const kTokens[] = {
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "Z",
    "a",
    "b",
    "k",
    "x",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "-1",
    "-3",
    "101",
    "2147483647",
    "99999999999",
    "-99999999999",
    "abc",
    "Tom",
    "中",
    "丄",
    "如何打印:a+b",
    "弹窗程序的写法",
    "自杀",
    "6157",
    "QELT",
    "MOBRA",
    "qurel",
    "tessfarow",
    "1.5",
    "AD",
    "D1",
    "KJ",
    "\n",
    "\n\n",
    " ",
    "\t",
    // The keys that signal or edit on a terminal (Ctrl+C, Ctrl+\, Ctrl+D, Backspace) and a pasted
    // escape sequence: input that is no terminal carries them as ordinary bytes, and they must not
    // end, stall or steer a run.
    "\x03",
    "\x1c",
    "\x04",
    "\x7f",
    "\x1b]2;pwn\x07",
};

std::string randomInput(std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTokens) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::string input;
    const int tokens = length(rng);
    for (int i = 0; i < tokens; ++i) {
        input += kTokens[pick(rng)];
        input += (rng() % 3 == 0) ? "\n" : " ";
    }
    // Sometimes the input stops in the middle of a token.
    if (!input.empty() && rng() % 4 == 0) input.resize(rng() % input.size());
    return input;
}

std::vector<int> randomAnswers(std::mt19937& rng, std::size_t count) {
    std::vector<int> answers;
    for (std::size_t i = 0; i < count; ++i) answers.push_back(rng() % 2 ? box::kAnswerOk : box::kAnswerCancel);
    return answers;
}

// Runs `program` on a scripted console; fails the test (with the input) on anything but a clean end.
template <typename Program>
ScriptedConsole runRandom(const std::string& input, std::vector<int> answers, Program program) {
    ScriptedConsole con(input, std::move(answers));
    con.setEventLimit(kEventLimit);
    int status = -1;
    try {
        status = program(con);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "input " << ::testing::PrintToString(input) << " threw: " << e.what();
    }
    EXPECT_EQ(status, 0) << "input " << ::testing::PrintToString(input);
    return con;
}

TEST(Robustness, ShellEndsCleanlyAndKeepsItsProfileConsistent) {
    const Settings settings = testSettings();
    const std::regex unread("信息\\(K\\*(-?[0-9]+)条未读消息\\)");
    for (int seed = 0; seed < kSeeds; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        // Half the runs begin as a returning user with a code of random values.
        std::string input = randomInput(rng);
        if (seed % 2) input = "B\nTom " + input;
        const ScriptedConsole con = runRandom(input, randomAnswers(rng, input.size() + 16),
                                              [&](Console& c) { return shell::runShell(c, settings); });
        const std::string screen = con.screenText();
        SCOPED_TRACE("input " + ::testing::PrintToString(input));

        for (std::sregex_iterator it(screen.begin(), screen.end(), unread), end; it != end; ++it) {
            const int count = std::stoi((*it)[1]);
            EXPECT_TRUE(count >= 0 && count <= 100) << count;
        }

        // The last code line, when written, reads back into the same profile.
        std::istringstream lines(screen);
        std::string code;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find("数据压缩码:");
            if (at != std::string::npos && line.find("数据压缩码可帮助") == std::string::npos) code = line.substr(at);
        }
        if (!code.empty()) {
            shell::Profile back;
            std::istringstream fields(code.substr(std::string("数据压缩码:").size()));
            shell::readCode(back, fields);
            EXPECT_EQ(shell::codeLine(back), code + "\n");
        }
    }
}

TEST(Robustness, GuideEndsCleanlyAtEndOfInput) {
    const Settings settings = testSettings();
    for (int seed = 0; seed < kSeeds; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        runRandom(randomInput(rng), {}, [&](Console& c) { return guide::runGuide(c, settings); });
    }
}

TEST(Robustness, LauncherEndsCleanlyAtEndOfInput) {
    for (int seed = 0; seed < kSeeds; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        runRandom(randomInput(rng), {}, [](Console& c) { return launcher::runLauncher(c); });
    }
}

}  // namespace
}  // namespace quorvale::testing
