// Input helpers used by every read of every program: one byte, one word, one number.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace quorvale {

// Thrown by the helpers when the input has ended before a value could be read.
// Each program catches it at its top and ends cleanly.
struct InputEnded {};

// One non-blank byte: blanks, tabs and line ends before it are skipped; the rest stays buffered.
char readChar(std::istream& in);

// One whitespace-delimited word.
std::string readWord(std::istream& in);

// One decimal integer. A word that is not a number reads as 0 and is consumed whole;
// a number past the 32-bit range reads as the nearest bound. The stream stays usable.
std::int32_t readInt(std::istream& in);

// One floating-point number, by the same rules as readInt (past the range: the largest magnitude).
float readFloat(std::istream& in);

// A flag typed as a number: 0 is false, any other number true, a non-number false.
bool readFlag(std::istream& in);

}  // namespace quorvale
