// The random number generator of the C runtime the programs were written for, the same on every platform.
#pragma once

#include <cstdint>

namespace quorvale::shell {

// srand/rand of that runtime: a 32-bit linear congruential state; a draw is 15 bits of it.
class CrtRandom {
public:
    static constexpr std::int32_t kMax = 0x7fff;

    explicit constexpr CrtRandom(std::uint32_t seed) : holdrand_(seed) {}

    constexpr std::int32_t next() {
        holdrand_ = holdrand_ * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
        return static_cast<std::int32_t>((holdrand_ >> 16) & kMax);
    }

private:
    std::uint32_t holdrand_;
};

}  // namespace quorvale::shell
