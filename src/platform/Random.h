#pragma once
// Seeded random numbers of one engine instance. Our own generator and mappings, so a seed gives the same
// draws on every compiler and library.
#include <cstdint>

namespace sh {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(std::uint64_t seed);

    // Integer in [a, b): b excluded. Returns a when b <= a.
    int Range(int a, int b);
    // Integer in [a, b]: both ends included.
    int RangeInclusive(int a, int b);
    // Float in [a, b]: both ends may occur.
    float Range(float a, float b);
    // Float in [0, 1], both ends included.
    float value();
    std::uint64_t NextU64();

private:
    // a + a uniform draw in [0, span); span > 0.
    int Span(int a, std::uint64_t span);
    std::uint64_t state[4];
};

}  // namespace sh
