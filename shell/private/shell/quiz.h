// The arithmetic quiz's problem, drawn from the clock, and its right answer.
#pragma once

#include <cstdint>
#include <ctime>

namespace quorvale::shell {

struct QuizProblem {
    std::int32_t a;     // first operand, 1 to 1000
    std::int32_t b;     // second operand, 1 to 1000
    std::int32_t jjcc;  // operator: 1 "+", 2 "-", 3 "*", 4 "/"
};

constexpr std::int32_t kDivision = 4;

// The problem drawn at three seedings of the generator, each with the calendar time in whole
// seconds and followed by one draw: the first gives `a`, the second `b`, the third the operator.
QuizProblem quizProblem(std::time_t aSeed, std::time_t bSeed, std::time_t jjccSeed);

// The right answer; division drops the fraction.
std::int32_t quizResult(const QuizProblem& p);

}  // namespace quorvale::shell
