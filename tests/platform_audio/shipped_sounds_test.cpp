// The shipped sounds as a phone plays them: loops wrap without a click, and every clip can be heard on a
// small speaker, which plays next to nothing below about 200 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/SynthBank.h"

namespace sh {
namespace {

struct Clip {
    std::string name;
    bool loop = false;
    int rate = 0;
    std::vector<float> s;
};

// Rendered once for every test here: it is the slow part.
const std::vector<Clip>& Shipped() {
    static const std::vector<Clip> clips = [] {
        auto recipes = LoadRecipeFolder(STILLHOUSE_DEFAULT_DATA_DIR "/sounds");
        EXPECT_TRUE(recipes) << FormatDataErrors(recipes.errors);
        std::vector<Clip> out;
        if (!recipes) return out;
        for (auto& r : RenderAll(*recipes)) {
            Clip c{r.name, r.loop, r.sampleRate, {}};
            for (auto v : r.pcm) c.s.push_back(static_cast<float>(v) / 32767.f);
            out.push_back(std::move(c));
        }
        return out;
    }();
    return clips;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double e = 0;
    for (std::size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
    return std::sqrt(e / static_cast<double>(std::max<std::size_t>(1, to - from)));
}

// A 20 ms level change between two neighbouring windows, in dB.
double LevelChange(const std::vector<float>& s, std::size_t a, std::size_t b, std::size_t window) {
    return std::fabs(
        20 * std::log10(std::max(Rms(s, a, a + window), 1e-6) / std::max(Rms(s, b, b + window), 1e-6)));
}

TEST(ShippedSounds, LoopsWrapWithoutAJumpInLevelOrSample) {
    std::size_t loops = 0;
    for (const auto& c : Shipped()) {
        if (!c.loop) continue;
        ++loops;
        SCOPED_TRACE(c.name);
        const auto& s = c.s;
        const std::size_t n = s.size();
        ASSERT_GT(n, 2000u);
        // The step from the last sample to the first, against the clip's own sample-to-sample steps.
        double steps = 0;
        for (std::size_t i = 1; i < n; ++i) steps += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        const double typicalStep = std::sqrt(steps / static_cast<double>(n - 1));
        EXPECT_LT(std::fabs(s[0] - s[n - 1]), 3 * typicalStep);
        // The level across the seam changes no more than it does anywhere inside the clip (beats and
        // notes make some clips jump by design).
        const auto window = static_cast<std::size_t>(c.rate / 50);
        double inside = 0;
        for (std::size_t i = window; i + window <= n; i += window / 2)
            inside = std::max(inside, LevelChange(s, i - window, i, window));
        EXPECT_LE(LevelChange(s, n - window, 0, window), inside + 1.0);
    }
    EXPECT_GE(loops, 6u);
}

// Monsters play these looped, so they must be loops too.
TEST(ShippedSounds, MonsterLoopsAreRenderedAsLoops) {
    for (const char* name : {"spiderWalk", "toiletRun", "halt", "eyesScan", "rushShow", "rushMove"}) {
        auto it =
            std::find_if(Shipped().begin(), Shipped().end(), [&](const Clip& c) { return c.name == name; });
        ASSERT_NE(it, Shipped().end()) << name;
        EXPECT_TRUE(it->loop) << name;
    }
}

// A phone speaker plays next to nothing below 200 Hz: a clip whose energy sits there is silent on it.
TEST(ShippedSounds, EveryClipHasAShareOfItsEnergyAbove200Hz) {
    for (const auto& c : Shipped()) {
        SCOPED_TRACE(c.name);
        const double a = 1 - std::exp(-6.283185307 * 200 / c.rate);
        double low = 0, high = 0, total = 0;
        for (float x : c.s) {
            low += a * (x - low);
            high += (x - low) * (x - low);
            total += static_cast<double>(x) * x;
        }
        ASSERT_GT(total, 0);
        EXPECT_GT(high / total, 0.25);
    }
}

// Typing plays its clip for every character, 0.02 s apart: it has to be one click that is over by then.
TEST(ShippedSounds, TypingClickIsOneShortClick) {
    auto it = std::find_if(Shipped().begin(), Shipped().end(),
                           [](const Clip& c) { return c.name == "textTyping"; });
    ASSERT_NE(it, Shipped().end());
    EXPECT_LE(it->s.size(), static_cast<std::size_t>(it->rate * 25 / 1000));
}

}  // namespace
}  // namespace sh
