// The arithmetic quiz page (D): a problem drawn from the clock, one answer, 50 score for a right one.
#include <cstdio>

#include "console/input.h"
#include "shell/crt_random.h"
#include "shell/pages.h"
#include "shell/quiz.h"
#include "shell/screens.h"

namespace quorvale::shell {

namespace {

constexpr int kSyncMs = 2000;
constexpr int kWinMs = 500;
constexpr std::int32_t kWinScore = 50;

// Seeds the generator with the time (as srand takes it, cut to 32 bits) and draws once, so a given
// second gives the same value on every platform as on the original one.
std::int32_t drawFromClock(std::time_t seconds, std::int32_t range) {
    CrtRandom generator(static_cast<std::uint32_t>(seconds));
    return generator.next() % range + 1;
}

std::string problemLine(const QuizProblem& p) {
    static constexpr char kOperators[] = {'+', '-', '*', '/'};
    char line[64];
    std::snprintf(line, sizeof line, "%d %c %d = x\n", static_cast<int>(p.a),
                  kOperators[static_cast<std::size_t>(p.jjcc - 1)], static_cast<int>(p.b));
    return line;
}

}  // namespace

QuizProblem quizProblem(std::time_t aSeed, std::time_t bSeed, std::time_t jjccSeed) {
    return {drawFromClock(aSeed, 1000), drawFromClock(bSeed, 1000), drawFromClock(jjccSeed, 4)};
}

std::int32_t quizResult(const QuizProblem& p) {
    switch (p.jjcc) {
    case 1:
        return p.a + p.b;
    case 2:
        return p.a - p.b;
    case 3:
        return p.a * p.b;
    default:
        return p.a / p.b;
    }
}

PageEnd quizPage(Shell& sh) {
    pageTitle(sh, "数学");
    sh.con.command("cls");
    sh.con.write("正在同步云端服务器...\n");
    const std::time_t aSeed = sh.con.now();
    sh.con.sleep(kSyncMs);
    const std::time_t bSeed = sh.con.now();
    sh.con.sleep(kSyncMs);
    const QuizProblem problem = quizProblem(aSeed, bSeed, sh.con.now());

    sh.con.write(problemLine(problem));
    if (problem.jjcc == kDivision) sh.con.box("除法运算无法整除时,去掉小数部分", "Maths", box::kOk);
    sh.con.write("x = ");
    const std::int32_t ans = readInt(sh.con.in());  // the answer typed for x

    if (ans == quizResult(problem)) {
        sh.con.write(sh.stu.name + "赢得了胜利!\n");
        sh.stu.score = saturatingAdd(sh.stu.score, kWinScore);
        sh.con.sleep(kWinMs);
        clearToMenu(sh);
    }
    gugao(sh);
    clearToMenu(sh);
    return PageEnd::BackToPrompt;
}

}  // namespace quorvale::shell
