/*
 * Expands one 64-bit seed into four state words and maps the generator's raw output onto integer
 * and float ranges. Each draw advances the shared state, so results depend on the order of calls
 * as well as on the seed.
 */
#include "platform/Random.h"

namespace sh {

namespace {
// Advances x itself, so SetSeed's four calls give four different words; an all-zero state would
// make the generator return zero forever.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::SetSeed(std::uint64_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {  // xoshiro256**
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (b <= a) return a;
    return Span(a, static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a));
}

int Random::RangeInclusive(int a, int b) {
    if (b < a) return a;
    // In 64 bits: b + 1 may not fit an int.
    return Span(a, static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a + 1));
}

int Random::Span(int a, std::uint64_t span) {
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // For span 10 the limit is UINT64_MAX - 5, a multiple of 10, so the top six values are
    // redrawn.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextU64() >> 40) / 16777215.f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

}  // namespace sh
