// The synthesiser and its recipe format: strict reading, exact timing, determinism, and the shipped sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Files.h"
#include "platform/SynthBank.h"
#include "platform/SynthRecipe.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Turns recipe text into samples and checks both ends: the exact error text for bad recipes, and
// measured properties of the sound for good ones. Most synth tests write one sound as JSON, have
// it wrapped here as "s" in a version 1 file, and pass the parsed recipe to synth::Render, which
// returns float samples. They then compare peaks, sign changes or sample-to-sample steps over
// chosen ranges. The folder tests go through LoadRecipeFolder instead, and RenderAll gives them
// named 16-bit clips.
synth::Recipe One(const std::string& json) {
    auto file = synth::ParseRecipes(R"({"version": 1, "sounds": {"s": )" + json + "}}", "t.json");
    EXPECT_TRUE(file) << FormatDataErrors(file.errors);
    // A failed parse has already been recorded as a test failure above, so an empty recipe is
    // returned rather than reading a file that is not there.
    return file ? file->recipes.at(0) : synth::Recipe{};
}

// The range is half open and its end is cut to the size, so the defaults cover the whole clip. An
// empty range gives 0.
float Peak(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

TEST(Recipes, BadRecipesGiveFilePathAndProblem) {
    struct Case {
        const char* sound;  // the recipe of "s"
        const char* message;
    };
    // Each recipe holds a single mistake, because the whole formatted text is compared: a second
    // error reported for the same recipe would fail the case.
    const Case cases[] = {
        {R"({"duration": 1, "layers": [{"osc": "sinus", "freq": 440}]})",
         R"(t.json: sounds.s.layers[0].osc: unknown oscillator "sinus" (sine, square, saw, triangle, white, pink, brown, crackle))"},
        {R"({"duration": 1, "layers": [{"osc": "saw"}]})",
         R"(t.json: sounds.s.layers[0]: missing "freq" (a saw oscillator needs a pitch))"},
        {R"({"layers": [{"osc": "white"}]})", R"(t.json: sounds.s: missing "duration")"},
        {R"({"duration": 1, "layers": []})", "t.json: sounds.s.layers: expected a non-empty list of layers"},
        {R"({"duration": 1, "layers": [{"osc": "white", "gian": 1}]})",
         R"(t.json: sounds.s.layers[0]: unknown key "gian")"},
        {R"({"duration": 1, "layers": [{"osc": "white", "effects": [{"type": "lowpass"}]}]})",
         R"(t.json: sounds.s.layers[0].effects[0]: missing "cutoff")"},
        {R"({"duration": 1, "layers": [{"osc": "white", "effects": [{"type": "reverb"}]}]})",
         R"(t.json: sounds.s.layers[0].effects[0].type: unknown effect "reverb" (lowpass, highpass, bandpass, lowpass1, highpass1, delay, distortion))"},
        {R"({"duration": 1, "layers": [{"osc": "sine", "freq": {"from": 100}}]})",
         R"(t.json: sounds.s.layers[0].freq: missing "to")"},
        {R"({"duration": -1, "layers": [{"osc": "white"}]})",
         "t.json: sounds.s.duration: must be between 0.01 and 600, not -1"},
        {R"({"duration": 1, "tempo": 60, "layers": [{"osc": "sine", "notes": "A4:1 H2:1"}]})",
         R"(t.json: sounds.s.layers[0].notes: unknown note "H2" in "H2:1")"},
        {R"({"duration": 1, "tempo": 60, "layers": [{"osc": "sine", "notes": "(A4:1 r:1"}]})",
         R"(t.json: sounds.s.layers[0].notes: unclosed "(")"},
        {R"({"duration": 1, "layers": [{"osc": "sine", "notes": "A4:1"}]})",
         R"(t.json: sounds.s.layers[0].notes: notes need the recipe's "tempo" (beats per minute))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        auto file =
            synth::ParseRecipes(R"({"version": 1, "sounds": {"s": )" + std::string(c.sound) + "}}", "t.json");
        EXPECT_FALSE(file);
        EXPECT_EQ(FormatDataErrors(file.errors), c.message);
    }
}

TEST(Recipes, FileLevelProblems) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"sounds": {}})", R"(t.json: version: missing; add "version": 1 as the first key of the file)"},
        {R"({"version": 2, "sounds": {}})",
         "t.json: version: 2 is newer than this build reads (1); it was written by a later version of the "
         "game"},
        {R"({"version": 1, "sound": {}})", R"(t.json: unknown key "sound")"},
    };
    for (const auto& c : cases) {
        auto file = synth::ParseRecipes(c.json, "t.json");
        EXPECT_FALSE(file);
        // The file with "sound" also lacks "sounds", yet the unknown key has to be the only
        // complaint.
        EXPECT_EQ(FormatDataErrors(file.errors), c.message);
    }
    const std::string error = FormatDataErrors(synth::ParseRecipes("{\"version\": 1,", "t.json").errors);
    // Only the start of the message is fixed, as the rest may carry the JSON parser's own wording.
    // With position 0, rfind matches at the very beginning or not at all.
    EXPECT_EQ(error.rfind("t.json: not valid JSON", 0), 0u) << error;
}

TEST(Recipes, ANameDefinedInTwoFilesIsAnError) {
    test::TempDir temp;
    const std::string& dir = temp.path;
    const char* body =
        R"({"version": 1, "sounds": {"tick": {"duration": 0.1, "layers": [{"osc": "white"}]}}})";
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir, "a.json"), body));
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir, "b.json"), body));
    auto recipes = LoadRecipeFolder(dir);
    EXPECT_FALSE(recipes);
    // The error belongs to b.json and points back to a.json, so the files have to be taken in name
    // order.
    EXPECT_EQ(FormatDataErrors(recipes.errors),
              Files::Join(dir, "b.json") + ": sounds.tick: already defined in " + Files::Join(dir, "a.json"));
}

TEST(Synth, SineHasItsPitchLengthAndNormalisedPeak) {
    auto r = One(R"({"duration": 0.5, "normalize": 0.5, "layers": [{"osc": "sine", "freq": 441}]})");
    auto s = synth::Render(r);
    // The recipe names no sample rate, so this also fixes the default: 0.5 s at 22050 Hz is 11025
    // samples.
    ASSERT_EQ(s.size(), 11025u);
    EXPECT_NEAR(Peak(s), 0.5f, 1e-3);
    int crossings = 0;
    // Zero counts as positive, so a sample that is exactly 0 cannot add a crossing of its own. A
    // period is 50 samples here, which puts samples right at the crossings.
    for (std::size_t i = 1; i < 11025 / 2; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 2 * 441 / 4, 2);  // a quarter second of 441 Hz
}

TEST(Synth, NotesSoundOnTheirBeatsAndGroupsRepeatInTime) {
    // At 60 beats a minute a beat is a second: sound, rest, sound.
    const char* explicitNotes = R"({"duration": 4, "tempo": 60, "sampleRate": 8000, "layers": [
        {"osc": "sine", "notes": "A4:1 r:1 A4:1 r:1", "legato": 0.5, "env": {"release": 0.01}}]})";
    const char* grouped = R"({"duration": 4, "tempo": 60, "sampleRate": 8000, "layers": [
        {"osc": "sine", "notes": "(A4:1 r:1)x2", "legato": 0.5, "env": {"release": 0.01}}]})";
    auto a = synth::Render(One(explicitNotes));
    auto b = synth::Render(One(grouped));
    EXPECT_GT(Peak(a, 0, 4000), 0.5f);
    // A legato of 0.5 sounds a one-second note for 4000 of its 8000 samples, and the release adds
    // 80 more. Starting at 4200 leaves room for that tail. The second note begins on beat 2, at
    // sample 16000, and is checked with the same margin.
    EXPECT_LT(Peak(a, 4200, 16000), 1e-3f);
    EXPECT_GT(Peak(a, 16000, 20000), 0.5f);
    EXPECT_LT(Peak(a, 20200, 32000), 1e-3f);
    // Exact equality: the repeated group must give the very samples of the notes written out, not
    // just a similar sound.
    EXPECT_EQ(a, b);
}

TEST(Synth, SameRecipeSameSamplesOtherSeedOtherNoise) {
    const char* json = R"({"duration": 0.2, "seed": 5, "layers": [{"osc": "pink"},
        {"osc": "crackle", "repeat": {"count": 3, "interval": 0.05, "jitter": 0.01}}]})";
    auto r = One(json);
    // Two renders in a row must match, so no random state may carry over from one call to the
    // next.
    EXPECT_EQ(synth::Render(r), synth::Render(r));
    auto other = r;
    other.seed = 6;
    EXPECT_NE(synth::Render(r), synth::Render(other));
}

TEST(Synth, LowPassSweepDarkensTheSoundOverTime) {
    auto r = One(R"({"duration": 1, "layers": [{"osc": "white", "env": {"attack": 0, "release": 0},
        "effects": [{"type": "lowpass", "cutoff": {"from": 8000, "to": 200}}]}]})");
    auto s = synth::Render(r);
    // Sample-to-sample change is a rough measure of high-frequency content.
    auto roughness = [&](std::size_t from, std::size_t to) {
        double d = 0;
        for (std::size_t i = from + 1; i < to; ++i) d += std::fabs(s[i] - s[i - 1]);
        return d;
    };
    // The roughness is a sum, not a mean, so both ranges have to be 4000 samples long to be
    // comparable. They lie near the two ends of the 22050 samples, where the cutoff is close to
    // 8000 and to 200. Attack and release are 0 so that no fade changes the level there.
    EXPECT_GT(roughness(0, 4000), 5 * roughness(18000, 22000));
}

TEST(Synth, LoopCarriesItsEchoAroundToTheStart) {
    // Used as a printf format: %s takes the loop flag, and any other percent sign in the recipe
    // would have to be doubled. The tone lasts from 0.7 to 0.9 s, so its echoes fall at 0.95 to
    // 1.15 s and 1.2 to 1.4 s, mostly past the end of the clip.
    const char* json = R"({"duration": 1, "loop": %s, "sampleRate": 8000, "layers": [
        {"osc": "sine", "freq": 300, "start": 0.7, "length": 0.2,
         "effects": [{"type": "delay", "time": 0.25, "feedback": 0.5, "mix": 0.8}]}]})";
    char buf[512];
    // snprintf cuts off what does not fit, and a cut recipe would no longer parse, so the buffer
    // must stay larger than the text.
    std::snprintf(buf, sizeof buf, json, "true");
    auto looped = synth::Render(One(buf));
    std::snprintf(buf, sizeof buf, json, "false");
    auto cut = synth::Render(One(buf));
    EXPECT_LT(Peak(cut, 0, 4000), 1e-4f);
    // Wrapped by one second, those echoes sound at 0 to 0.15 s and 0.2 to 0.4 s, inside the first
    // 4000 samples. Without the loop they are dropped and the start stays silent.
    EXPECT_GT(Peak(looped, 0, 4000), 0.1f);
}

// Attack and release are 0 in this recipe because fades would bring both ends to silence and hide
// the seam.
TEST(Synth, LoopBlendsAToneThatDoesNotFitTheClipAcrossTheSeam) {
    // 333 Hz does not fit a whole number of periods into 0.1 s: wrapped plainly, the seam would jump.
    auto s = synth::Render(One(R"({"duration": 0.1, "loop": true, "sampleRate": 8000, "layers": [
        {"osc": "sine", "freq": 333, "env": {"attack": 0, "release": 0}}]})"));
    double maxStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        maxStep = std::max<double>(maxStep, std::fabs(s[i] - s[i - 1]));
    // The seam may step no further than the tone itself does, give or take 5 percent. A sine
    // started at phase 0 and simply cut would end 33.26 periods in, close to its crest, and jump
    // back almost four times its largest normal step.
    EXPECT_LE(std::fabs(s.front() - s.back()), 1.05 * maxStep);
}

TEST(Synth, EveryShippedSoundRendersAudibleUnclippedAndAsLongAsItsRecipe) {
    auto recipes = LoadRecipeFolder(STILLHOUSE_DEFAULT_DATA_DIR "/sounds");
    ASSERT_TRUE(recipes) << FormatDataErrors(recipes.errors);
    auto rendered = RenderAll(*recipes);
    // Has to hold before the loop, which pairs each clip with the recipe at the same index.
    ASSERT_EQ(rendered.size(), recipes->size());
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const auto& r = rendered[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.pcm.size(), static_cast<std::size_t>(std::lround((*recipes)[i].duration * r.sampleRate)));
        int peak = 0;
        std::size_t railed = 0;
        for (auto v : r.pcm) {
            // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            railed += std::abs(static_cast<int>(v)) >= 32767;
        }
        EXPECT_GT(peak, 32767 / 10);                 // above -20 dBFS
        // A clip may touch full scale at its peaks, but in no more than about one sample in a
        // thousand: 22050 samples allow 22. Below 1000 samples the limit is 1, so none may.
        EXPECT_LT(railed, r.pcm.size() / 1000 + 1);  // not pinned to full scale
    }
}

}  // namespace
}  // namespace sh
