// The main road the Windows CI drives the Shell through (tests/windows/shell-road-*.txt), run here on the
// scripted backend: it must show exactly the boxes, and end with exactly the code line, that the CI expects.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "console/terminal/gbk_utf8.h"
#include "shell_fixture.h"

namespace quorvale::testing {
namespace {

const std::string kRoadDir = QUORVALE_WINDOWS_TEST_DIR;
constexpr const char* kAnswerMarker = "<quiz answer>";
constexpr const char* kDivisionMark = "(division) ";

std::string fileText(const std::string& name) {
    std::ifstream file(kRoadDir + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The road's keys with the quiz's answer in place of its marker line.
std::string roadKeys(long long answer) {
    std::string keys = fileText("shell-road-keys.txt");
    const std::size_t at = keys.find(kAnswerMarker);
    EXPECT_NE(at, std::string::npos);
    return keys.replace(at, std::string(kAnswerMarker).size(), std::to_string(answer));
}

// The right answer to the problem the quiz showed ("a op b = x"); nullopt-like false when none showed.
bool rightAnswer(const std::string& transcript, long long& answer, bool& division) {
    const std::size_t at = transcript.find(" = x\n");
    if (at == std::string::npos) return false;
    const std::size_t begin = transcript.rfind(']', at) + 1;
    long long a = 0, b = 0;
    char op = 0;
    if (std::sscanf(transcript.substr(begin, at - begin).c_str(), "%lld %c %lld", &a, &op, &b) != 3) return false;
    division = op == '/';
    answer = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
    return true;
}

// What the CI compares, in UTF-8: each box as its box answerer records it, "quiz won" when the quiz was
// answered right, and the last data compression code line.
std::string summary(const ShellRun& run) {
    std::string out;
    for (const ScriptedConsole::Event& e : run.con.events()) {
        if (e.kind != ScriptedConsole::Kind::Box) continue;
        std::string text = terminal::gbkToUtf8(e.text);
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
            text.replace(at, 1, "\\n");
        }
        out += "[box " + terminal::gbkToUtf8(e.caption) + "|" + text + "] -> " +
               (e.value == box::kAnswerOk ? "OK" : "Cancel") + "\n";
    }
    if (run.transcript().find("赢得了胜利!") != std::string::npos) out += "quiz won\n";
    return out + terminal::gbkToUtf8(run.lastCodeLine()) + "\n";
}

// The expected summary; the division box's line counts only when the quiz was a division.
std::string expectedSummary(bool division) {
    std::istringstream lines(fileText("shell-road-expected.txt"));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kDivisionMark, 0) == 0) {
            if (!division) continue;
            line.erase(0, std::string(kDivisionMark).size());
        }
        out += line + "\n";
    }
    return out;
}

TEST(ShellRoad, ShowsTheBoxesAndTheCodeLineTheWindowsRunExpects) {
    const std::vector<int> asked = {box::kAnswerOk, box::kAnswerOk};  // the developer password, the format
    for (const bool wantDivision : {false, true}) {
        // The first clock start whose quiz is (or is not) a division.
        for (std::time_t start = kJune15;; ++start) {
            ASSERT_LT(start, kJune15 + 10000) << "no start gives the wanted quiz";
            long long answer = 0;
            bool division = false;
            ASSERT_TRUE(
                rightAnswer(ShellRun(roadKeys(0), asked, builtInSettings(), start).transcript(), answer, division));
            if (division != wantDivision) continue;
            const ShellRun run(roadKeys(answer), asked, builtInSettings(), start);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(summary(run), expectedSummary(wantDivision)) << (wantDivision ? "division" : "no division");
            break;
        }
    }
}

}  // namespace
}  // namespace quorvale::testing
