// The arithmetic quiz (D), the assets page (E) and the shop (L).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "shell/crt_random.h"
#include "shell/pages.h"
#include "shell/quiz.h"
#include "shell_fixture.h"
#include "text_match.h"

namespace quorvale::testing {
namespace {

// A returning user with 500 coins and 1 diamond.
const std::string kReturning = "B\nTom 500 1 0 0 0 1 1 0 1\n";

// --- Quiz ---------------------------------------------------------------------------------------

// The problem line a quiz showed after its two seconds of syncing, without its line end.
std::string shownProblem(const std::string& transcript) {
    // The two sleeps match the two-second gaps between the quiz's seedings at +0, +2 and +4 s. The
    // problem line is printed right after them.
    const std::string synced = "正在同步云端服务器...\n[sleep 2000][sleep 2000]";
    const std::size_t at = transcript.find(synced);
    // The result is empty when the page never reached the problem, so callers fail on a mismatch
    // instead of throwing.
    if (at == std::string::npos) return "";
    const std::size_t begin = at + synced.size();
    // When no line end follows, substr takes the rest of the transcript.
    return transcript.substr(begin, transcript.find('\n', begin) - begin);
}

// The quiz page alone, on a Shell whose user is Tom, with the virtual clock at `start`.
struct QuizVisit {
    // The console holds only the answer line. The Shell is built directly without start-up or
    // login, which is why the user's name and gugao are set by hand.
    QuizVisit(std::time_t start, const std::string& answer, bool adverts = true, int offsetMs = 0)
        : con(answer + "\n", {}, start), sh(con, settings) {
        sh.stu.name = "Tom";
        // With gugao false, the advert box after the answer is left out, as TranscriptsAreExact
        // shows.
        sh.stu.gugao = adverts;
        // This advances the virtual clock within the start second. SameSecondsGiveTheSameProblem
        // uses 999 and 1000 ms to test both sides of the second boundary.
        if (offsetMs > 0) con.sleep(offsetMs);  // where in its second the page begins
        shell::quizPage(sh);
    }
    // The members are built in declaration order, so settings and con exist before sh's
    // constructor takes them by reference.
    Settings settings = testSettings();
    ScriptedConsole con;
    shell::Shell sh;

    std::string problem() const { return shownProblem(con.transcript()); }
    std::string transcript() const { return con.transcript(); }
};

// jjcc runs from 1 to 4 and indexes the operator string, so 1 is '+' and 4 is '/'.
char symbol(std::int32_t jjcc) { return "+-*/"[jjcc - 1]; }

// The problem is formatted exactly as the page prints it, so it can be compared with shownProblem
// and fed to worked.
std::string line(const shell::QuizProblem& p) {
    return std::to_string(p.a) + " " + symbol(p.jjcc) + " " + std::to_string(p.b) + " = x";
}

// The right answer worked out from the problem as shown.
long long worked(const std::string& shown) {
    long long a = 0, b = 0;
    char op = 0;
    // All three fields must be read. For example, "42 * 39 = x" gives 1638.
    EXPECT_EQ(std::sscanf(shown.c_str(), "%lld %c %lld = x", &a, &op, &b), 3) << shown;
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    // Division is C++ integer division, which truncates toward zero, so 1000 / 3 is 333 and 999 /
    // 1000 is 0, as quizResult gives.
    default:
        return a / b;
    }
}

// The first clock start from kJune15 whose quiz (seeded at +0 s, +2 s, +4 s) is `wanted`.
std::time_t startFor(const std::function<bool(const shell::QuizProblem&)>& wanted) {
    // The search takes the first matching second within 200000 seconds. When nothing matches,
    // ADD_FAILURE records a non-fatal failure and kJune15 is returned, so the caller still runs.
    for (std::time_t t = kJune15; t < kJune15 + 200000; ++t) {
        if (wanted(shell::quizProblem(t, t + 2, t + 4))) return t;
    }
    ADD_FAILURE() << "no clock start gives the wanted problem";
    return kJune15;
}

// Draws worked out by hand from holdrand = holdrand * 214013 + 2531011, a draw being bits 16 to 30.
TEST(CrtRandom, DrawsTheCRuntimeSequence) {
    // A worked example with seed 1: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41. With
    // seed 0xffffffff, the state wraps to 2316998, which gives 35.
    const struct {
        std::uint32_t seed;
        std::int32_t draws[3];
    } cases[] = {
        {0, {38, 7719, 21238}},
        {1, {41, 18467, 6334}},
        {12345, {7584, 19164, 25795}},
        {0xffffffffu, {35, 29739, 3374}},  // the state wraps at 32 bits
    };
    for (const auto& c : cases) {
        shell::CrtRandom generator(c.seed);
        for (std::int32_t expected : c.draws) EXPECT_EQ(generator.next(), expected) << "seed " << c.seed;
    }
}

// The first argument seeds a, the second seeds b and the third seeds the operator. So (1, 0, 0)
// gives a = 41 % 1000 + 1 = 42, b = 38 % 1000 + 1 = 39 and operator 38 % 4 + 1 = 3, which is '*'.
TEST(Quiz, ProblemIsOneDrawAfterEachSeeding) {
    // Seed 1 draws 41 first: 41 % 1000 + 1 and 41 % 4 + 1; seed 0 draws 38; seed 2 draws 45.
    EXPECT_EQ(line(shell::quizProblem(1, 0, 0)), "42 * 39 = x");
    // Seed 2 draws 45, and 45 % 4 + 1 = 2, which is '-'.
    EXPECT_EQ(line(shell::quizProblem(0, 1, 2)), "39 - 42 = x");
    // A clock past 2^32 seconds is cut to 32 bits, as srand takes it.
    const std::time_t wrapped = static_cast<std::time_t>(1) << 32;
    // wrapped + 1 is cut to 1 and wrapped to 0, so this is the same problem as the first check.
    EXPECT_EQ(line(shell::quizProblem(wrapped + 1, wrapped, wrapped)), "42 * 39 = x");
}

// Each case is {a, b, jjcc}. For example, {5, 700, 2} is 5 - 700 = -695, and {7, 9, 4} truncates 7
// / 9 to 0.
TEST(Quiz, ResultTruncatesDivisionAndKeepsTheSign) {
    const struct {
        shell::QuizProblem p;
        std::int32_t result;
    } cases[] = {
        {{7, 9, 4}, 0},      {{1000, 3, 4}, 333},     {{999, 1000, 4}, 0},        {{1000, 1000, 4}, 1},
        {{5, 700, 2}, -695}, {{1000, 1000, 1}, 2000}, {{1000, 1000, 3}, 1000000}, {{1, 1000, 2}, -999},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::quizResult(c.p), c.result) << line(c.p);
}

TEST(Quiz, ProblemsStayInRangeAndUseEveryOperator) {
    // seen is indexed by jjcc itself, so slot 0 stays unused.
    int seen[5] = {};
    for (std::time_t t = kJune15; t < kJune15 + 5000; ++t) {
        const shell::QuizProblem p = shell::quizProblem(t, t + 2, t + 4);
        ASSERT_TRUE(p.a >= 1 && p.a <= 1000 && p.b >= 1 && p.b <= 1000) << line(p);
        ASSERT_TRUE(p.jjcc >= 1 && p.jjcc <= 4) << p.jjcc;
        ++seen[p.jjcc];
    }
    // Over 5000 consecutive seconds, each of the four operators must appear at least once.
    for (int op = 1; op <= 4; ++op) EXPECT_GT(seen[op], 0) << op;
}

// Right types the worked answer, Wrong types one more than it, and Word types a non-number.
enum class Answer { Right, Wrong, Word };

struct AnswerCase {
    const char* what;
    std::function<bool(const shell::QuizProblem&)> problem;
    Answer answer;
    bool wins;
};

TEST(QuizPage, AnswersForEveryOperator) {
    // op(jjcc) returns a predicate that matches one operator. The other predicates find shapes
    // that need care: a negative difference, a division with a remainder, and a division below 1.
    const auto op = [](std::int32_t jjcc) { return [jjcc](const shell::QuizProblem& p) { return p.jjcc == jjcc; }; };
    const auto negative = [](const shell::QuizProblem& p) { return p.jjcc == 2 && p.a < p.b; };
    const auto truncated = [](const shell::QuizProblem& p) { return p.jjcc == 4 && p.a > p.b && p.a % p.b != 0; };
    const auto belowOne = [](const shell::QuizProblem& p) { return p.jjcc == 4 && p.a < p.b; };
    // "abc" counts as 0, so it wins only where the right answer is 0, as in a division with a < b.
    const AnswerCase cases[] = {
        {"addition", op(1), Answer::Right, true},
        {"addition, wrong", op(1), Answer::Wrong, false},
        {"negative subtraction", negative, Answer::Right, true},
        {"negative subtraction, wrong", negative, Answer::Wrong, false},
        {"multiplication", op(3), Answer::Right, true},
        {"truncated division", truncated, Answer::Right, true},
        {"truncated division, rounded up", truncated, Answer::Wrong, false},
        {"word as 0 for a division below 1", belowOne, Answer::Word, true},
        {"word as 0 for an addition", op(1), Answer::Word, false},
    };
    for (const AnswerCase& c : cases) {
        const std::time_t start = startFor(c.problem);
        const shell::QuizProblem expected = shell::quizProblem(start, start + 2, start + 4);
        const long long right = worked(line(expected));
        const std::string typed = c.answer == Answer::Right   ? std::to_string(right)
                                  : c.answer == Answer::Wrong ? std::to_string(right + 1)
                                                              : "abc";
        QuizVisit visit(start, typed);
        EXPECT_EQ(visit.problem(), line(expected)) << c.what;
        // The problem as shown, worked out by hand, must agree with quizResult.
        EXPECT_EQ(worked(visit.problem()), shell::quizResult(expected)) << c.what;
        // The score starts at 0 on this bare Shell, and a win adds 50.
        EXPECT_EQ(visit.sh.stu.score, c.wins ? 50 : 0) << c.what;
        const std::string t = visit.transcript();
        EXPECT_TRUE(c.wins ? hasText(t, "Tom赢得了胜利!\n") : lacksText(t, "Tom赢得了胜利!\n")) << c.what;
        EXPECT_EQ(visit.con.commands().size(), c.wins ? 6u : 4u) << c.what;  // the header twice after a win
        // The division note box appears for every division, whether the answer is right or wrong.
        EXPECT_TRUE(expected.jjcc == shell::kDivision ? hasText(t, "[box Maths|") : lacksText(t, "[box Maths|"))
            << c.what;
    }
}

TEST(QuizPage, TranscriptsAreExact) {
    const std::string syncing = "[title Quorvale - 数学][cls]正在同步云端服务器...\n[sleep 2000][sleep 2000]";
    const std::string advert = "[box 广告|Karrowmoot永远陪伴!] -> OK";
    const std::string win = "x = Tom赢得了胜利!\n[sleep 500][cls]" + header(0);

    // A division, even one that divides evenly, shows the note box before the answer prompt.
    const std::time_t even = startFor([](const shell::QuizProblem& p) { return p.jjcc == 4 && p.a % p.b == 0; });
    const shell::QuizProblem division = shell::quizProblem(even, even + 2, even + 4);
    EXPECT_EQ(QuizVisit(even, std::to_string(division.a / division.b)).transcript(),
              syncing + line(division) + "\n[box Maths|除法运算无法整除时,去掉小数部分] -> OK" + win + advert +
                  "[cls]" + header(0));

    // With adverts off a win still shows the header twice, with nothing between.
    const std::time_t sum = startFor([](const shell::QuizProblem& p) { return p.jjcc == 1; });
    const shell::QuizProblem addition = shell::quizProblem(sum, sum + 2, sum + 4);
    // The win line is followed directly by the second header, with no advert box.
    EXPECT_EQ(QuizVisit(sum, std::to_string(addition.a + addition.b), false).transcript(),
              syncing + line(addition) + "\n" + win + "[cls]" + header(0));

    // A wrong answer is not reported.
    EXPECT_EQ(QuizVisit(sum, "-1").transcript(), syncing + line(addition) + "\nx = " + advert + "[cls]" + header(0));
}

// The seeds come from whole seconds of the virtual clock, so 999 ms in gives the same problem,
// while 1000 ms shifts all three seeds by one.
TEST(QuizPage, SameSecondsGiveTheSameProblem) {
    const std::string atStart = QuizVisit(kJune15, "0").problem();
    EXPECT_EQ(atStart, line(shell::quizProblem(kJune15, kJune15 + 2, kJune15 + 4)));
    EXPECT_EQ(QuizVisit(kJune15, "0", true, 999).problem(), atStart);  // later in the same second
    // A second later every seeding moves on by a second.
    EXPECT_EQ(QuizVisit(kJune15, "0", true, 1000).problem(),
              line(shell::quizProblem(kJune15 + 1, kJune15 + 3, kJune15 + 5)));
}

TEST(QuizPage, WinInAWholeRunTravelsInTheCode) {
    // Two runs with the same clock meet the same problem: the first reads it, the second solves it.
    const ShellRun first(kReturning + "D\n0\n");
    const std::string shown = shownProblem(first.transcript());
    const ShellRun second(kReturning + "D\n" + std::to_string(worked(shown)) + "\nB\n");
    EXPECT_EQ(shownProblem(second.transcript()), shown);
    // The win shows up as 50 in the fifth number after the name.
    EXPECT_EQ(second.lastCodeLine(), "数据压缩码:Tom 500 1 0 0 50 1 1 0 1");
}

// --- Assets -------------------------------------------------------------------------------------

std::string settlingDots() {
    std::string out = "[cls]";
    // There are five passes, each taking 3 × 200 + 100 ms.
    for (int pass = 0; pass < 5; ++pass) out += "结算分数.[sleep 200].[sleep 200].[sleep 200]\n[sleep 100][cls]";
    return out;
}

TEST(AssetsPage, SettlesInTheUserGenerationThenShowsTheAssets) {
    const std::string settlingBox =
        "[cls]+-----------+          \n|1.XXX      |          \n|2.XXX      | 结算中...\n"
        "|3.XXX      |          \n+-----------+          \n[sleep 3500]";
    const struct {
        const char* orbel;
        std::string animation;
    } cases[] = {{"1", settlingDots()}, {"2", settlingBox}, {"0", "[cls]"}, {"7", "[cls]"}};
    for (const auto& c : cases) {
        const ShellRun run(std::string("B\nTom 500 1 0 0 0 ") + c.orbel + " 1 0 1\nE\n");
        EXPECT_EQ(run.firstPage(), "[title Quorvale - 资产]" + c.animation +
                                       "[cls]----------我的资产----------\nTom的分数是:0\nTom的金币是:500\n"
                                       "Tom的钻石是:1\n[pause][cls]" +
                                       header(0) + kPrompt)
            << c.orbel;
    }
}

TEST(AssetsPage, NewUserHasTheWelcomePinata) {
    const ShellRun run(newUser("Ann", 'A', 'A', "E\n"));
    // A new user starts with 200 coins, 10 diamonds and a score of 0.
    EXPECT_TRUE(hasText(run.transcript(), "Ann的分数是:0\nAnn的金币是:200\nAnn的钻石是:10\n"));
}

// --- Shop ---------------------------------------------------------------------------------------

const std::string kShopScreen =
    "----------商店----------\n"
    "+------------------------+  +--------------------------+\n"
    "|#1                  推荐|  |#2                  不推荐|\n"
    "|金币x200                |  |分数x200                  |\n"
    "|价格:钻石x2(原价:钻石x4)|  |价格:金币x20(原价:金币x30)|\n"
    "+------------------------+  +--------------------------+\n"
    "输入代号:\n";

TEST(ShopPage, BoxesAreFiftySixColumns) {
    // Two boxes side by side: 26 columns, two blanks, 28 columns (GBK: a Chinese character is 2 bytes, 2 columns).
    const std::string page = ShellRun(kReturning + "L\n3\n").firstPage();
    const std::string opened = "[title Quorvale - 商店][cls]";
    ASSERT_EQ(page.rfind(opened, 0), 0u) << page;
    std::istringstream lines(page.substr(opened.size()));
    std::string row;
    std::getline(lines, row);
    EXPECT_EQ(row, "----------商店----------");
    // There are five box rows: top border, three content rows and bottom border.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(std::getline(lines, row));
        ASSERT_EQ(row.size(), 56u) << row;
        const char edge = i == 0 || i == 4 ? '+' : '|';
        // Each row has border characters at bytes 0, 25, 28 and 55, with the two blanks at 26 and
        // 27.
        EXPECT_EQ(std::string({row[0], row[25], row[26], row[27], row[28], row[55]}),
                  std::string({edge, edge, ' ', ' ', edge, edge}))
            << row;
    }
    std::getline(lines, row);
    EXPECT_EQ(row, "输入代号:");
}

TEST(ShopPage, TranscriptsAreExact) {
    const std::string opened = "[title Quorvale - 商店][cls]" + kShopScreen;
    const std::string closed = "[pause][cls]" + header(0) + kPrompt;
    // Offer 1 costs 2 diamonds and gives 200 coins.
    EXPECT_EQ(
        ShellRun("B\nTom 500 2 0 0 0 1 1 0 1\nL\n1\n").firstPage(),
        opened + "[cls]你得到了1个皮纳塔!\n[pause][cls]皮纳塔奖励:\n金币x200\n钻石x0\n分数x0\n[pause][cls]" + closed);
    // Offer 2 gives a score of 200.
    EXPECT_EQ(
        ShellRun("B\nTom 500 2 0 0 0 1 1 0 1\nL\n2\n").firstPage(),
        opened + "[cls]你得到了1个皮纳塔!\n[pause][cls]皮纳塔奖励:\n金币x0\n钻石x0\n分数x200\n[pause][cls]" + closed);
    // With only one diamond, offer 1 fails: only the failure box shows, with no pinata screens.
    EXPECT_EQ(ShellRun("B\nTom 500 1 0 0 0 1 1 0 1\nL\n1\n").firstPage(),
              opened + "[box Shop|购买失败] -> OK" + closed);
}

// Offer 1 needs at least 2 diamonds and offer 2 at least 20 coins, so 20 coins buy offer 2 down to
// 0 while 19 fail. Any choice other than 1 or 2, and negative balances, buy nothing.
TEST(ShopPage, OffersAtTheirBoundaries) {
    const struct {
        const char* coinsAndDiamonds;
        const char* choice;
        const char* code;  // after the purchase, as B writes it
    } cases[] = {
        {"500 2", "1", "Tom 700 0 0 0 0 1 1 0 1"},
        {"500 1", "1", "Tom 500 1 0 0 0 1 1 0 1"},  // never falls back to offer 2
        {"20 0", "2", "Tom 0 0 0 0 200 1 1 0 1"},
        {"19 9", "2", "Tom 19 9 0 0 0 1 1 0 1"},
        {"500 9", "0", "Tom 500 9 0 0 0 1 1 0 1"},
        {"500 9", "3", "Tom 500 9 0 0 0 1 1 0 1"},
        {"500 9", "-1", "Tom 500 9 0 0 0 1 1 0 1"},
        {"500 9", "two", "Tom 500 9 0 0 0 1 1 0 1"},
        {"0 0", "1", "Tom 0 0 0 0 0 1 1 0 1"},
        {"-5 -2", "2", "Tom -5 -2 0 0 0 1 1 0 1"},
    };
    for (const auto& c : cases) {
        const ShellRun run(std::string("B\nTom ") + c.coinsAndDiamonds + " 0 0 0 1 1 0 1\nL\n" + c.choice + "\nB\n");
        // A purchase is inferred from the code line: if it is unchanged from the starting line,
        // nothing was bought.
        const bool bought = std::string(c.code) != std::string("Tom ") + c.coinsAndDiamonds + " 0 0 0 1 1 0 1";
        EXPECT_EQ(run.lastCodeLine(), std::string("数据压缩码:") + c.code) << c.coinsAndDiamonds << " / " << c.choice;
        // Each case shows either the failure box once or the pinata once, never both.
        EXPECT_EQ(run.count("[box Shop|购买失败] -> OK"), bought ? 0 : 1) << c.coinsAndDiamonds << " / " << c.choice;
        EXPECT_EQ(run.count("个皮纳塔!"), bought ? 1 : 0) << c.coinsAndDiamonds << " / " << c.choice;
    }
}

}  // namespace
}  // namespace quorvale::testing
