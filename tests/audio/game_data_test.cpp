// The game data asset: the shipped file resolves every clip, defaults hold, bad files name the problem.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/GameData.h"
#include "platform/AudioSystem.h"
#include "platform/Files.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// The shipped data as a whole: each clip field must point at a loaded recipe, each list must offer
// variety, and the plain values must come out as listed below.
TEST(GameData, ShippedDataResolvesEveryClipWithVariantsInEveryList) {
    test::TestEngine e;
    auto& audio = e->AddSystem<AudioSystem>(*e, AudioOptions{.forceLoopback = true});
    // The recipes load before the game data, since clip names are looked up among the sounds the
    // audio system already holds.
    ASSERT_EQ(FormatDataErrors(audio.LoadSounds()), "");
    auto data = LoadGameData(*e, audio);
    ASSERT_TRUE(data) << FormatDataErrors(data.errors);
// SH_GAMEDATA_CLIPS and SH_GAMEDATA_MUSIC expand the first macro for each single clip and the
// second for each list, so a field added to them is checked here too. #n puts the field's name in
// the failure text.
#define CHECK_CLIP(n) EXPECT_TRUE(data->n) << #n;
// The set drops repeated pointers, so a list that names one clip twice gives a set smaller than
// the list and fails.
#define CHECK_LIST(n)                    \
    EXPECT_GE(data->n.size(), 2u) << #n; \
    EXPECT_EQ(std::set<AudioClipPtr>(data->n.begin(), data->n.end()).size(), data->n.size()) << #n;
    SH_GAMEDATA_CLIPS(CHECK_CLIP, CHECK_LIST)
    SH_GAMEDATA_MUSIC(CHECK_CLIP, CHECK_LIST)
#undef CHECK_CLIP
#undef CHECK_LIST
    EXPECT_EQ(data->pickUpVitaminValue, 30);
    EXPECT_EQ(data->pickUpFlashlightTime, 30);
    EXPECT_EQ(data->fullBatteryTime, 90);
    EXPECT_FLOAT_EQ(data->defaultSoundDistance, 24);
    EXPECT_EQ(data->romRangeX, Vector2(-9, 9));
    EXPECT_EQ(data->romRangeY, Vector2(-5.4f, -2.1f));
    EXPECT_TRUE(data->obstacleLM.Contains("Obstacle"));
}

// A tiny data folder: one recipe and a game data file.
struct SmallData {
    // Must stay the first member: audio and path are initialised from it, in declaration order.
    test::TestEngine e;
    AudioSystem& audio = e->AddSystem<AudioSystem>(*e, AudioOptions{.forceLoopback = true});
    std::string path = Files::Join(e.dir.path, "gamedata.json");
    SmallData() {
        std::string dir = Files::Join(e.dir.path, "sounds");
        Files::CreateDirectories(dir);
        // The unnamed stream is destroyed at the end of the statement, so the recipe is flushed
        // and closed before LoadSounds reads the folder.
        std::ofstream(Files::Join(dir, "s.json"))
            << R"({"version": 1, "sounds": {"tick": {"duration": 0.05, "layers": [{"osc": "white"}]}}})";
        EXPECT_EQ(FormatDataErrors(audio.LoadSounds(dir)), "");
    }
    Loaded<GameData> Load(const std::string& json) {
        // Opening truncates the file, so each call replaces the JSON of the call before.
        std::ofstream(path) << json;
        return LoadGameData(*e, audio, path);
    }
};

TEST(GameData, DefaultsStandWhenTheFileSetsOnlyClips) {
    SmallData d;
    auto data = d.Load(R"({"version": 1, "clips": {"rain": "tick", "thunders": ["tick", "tick"]}})");
    ASSERT_TRUE(data) << FormatDataErrors(data.errors);
    EXPECT_EQ(data->rain->name(), "tick");
    // Repeats in a list are kept: two "tick" entries give two elements.
    EXPECT_EQ(data->thunders.size(), 2u);
    // A clip the file leaves out stays null and is not an error.
    EXPECT_FALSE(data->jack);
    EXPECT_EQ(data->fullBatteryTime, 90);
    EXPECT_FLOAT_EQ(data->defaultSoundDistance, 24);
}

TEST(GameData, BadFilesNameTheFieldAndTheProblem) {
    struct Case {
        const char* json;
        const char* message;  // after "<path>: "
    };
    const Case cases[] = {
        {R"({"version": 1, "clips": {"rain": "drizzle"}})",
         "clips.rain: no sound recipe named \"drizzle\" in data/sounds"},
        {R"({"version": 1, "clips": {"thunders": ["tick", 3]}})",
         "clips.thunders[1]: expected a sound name, not 3"},
        {R"({"version": 1, "clips": {"thunders": "tick"}})",
         "clips.thunders: is a list of clips: write [\"name\", ...]"},
        {R"({"version": 1, "clips": {"rain": ["tick"]}})", "clips.rain: is one clip, not a list"},
        {R"({"version": 1, "clips": {"rian": "tick"}})", "clips.rian: unknown clip field"},
        {R"({"version": 1, "coinPickValues": [3, 1]})", "coinPickValues: min is above max"},
        {R"({"version": 1, "coinPickValues": [1.5, 3]})",
         "coinPickValues[0]: expected a whole number, not 1.5"},
        {R"({"version": 1, "romRangeX": [1]})", "romRangeX: expected [x, y], not [1]"},
        {R"({"version": 1, "playerLM": "Player"})", "playerLM: expected a list of layer names"},
        {R"({"version": 1, "fullBateryTime": 90})", "fullBateryTime: unknown field"},
        {R"({"version": 2})",
         "version: 2 is newer than this build reads (1); it was written by a later version of the game"},
        {R"({"format": 1})",
         "version: missing; add \"version\": 1 as the first key of the file (in place of "
         "\"format\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        SmallData d;
        auto data = d.Load(c.json);
        EXPECT_FALSE(data);
        // The whole formatted text is compared, so a second error from the same file would fail
        // the case as well.
        EXPECT_EQ(FormatDataErrors(data.errors), d.path + ": " + c.message);
    }
}

TEST(GameData, CoinValuesCoverTheRangeWithBothEnds) {
    struct Case {
        Vector2Int range;
        std::set<int> expected;
    };
    // {5, 5} checks that a range of one value works; {1, 3} must yield 1, 2 and 3.
    const Case cases[] = {{{5, 5}, {5}}, {{1, 3}, {1, 2, 3}}};
    for (const auto& c : cases) {
        test::TestEngine e(7);
        GameData data;
        // This GameData is built by hand, not by LoadGameData, so its engine is set here.
        data.engine = &*e;
        data.coinPickValues = c.range;
        std::set<int> seen;
        // With even odds, a given value of {1, 3} stays unseen with chance (2/3)^500, practically
        // zero. Comparing whole sets also catches a value outside the range.
        for (int i = 0; i < 500; ++i) seen.insert(data.getCoinPickValue());
        EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
}  // namespace sh
