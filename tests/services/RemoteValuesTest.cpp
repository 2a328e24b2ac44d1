// Remote values: a good file is stored and applies from then on and at the next (offline) start; a broken
// one is logged by name and the stored values stay.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/ServiceHooks.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "services/FirebaseManager.h"
#include "services/GameConfig.h"
#include "support/TestEngine.h"

namespace sh::test {
namespace {

TEST(RemoteValues, AGoodFileIsStoredABrokenOneKeepsTheStoredValues) {
    TempDir data;
    struct Case {
        const char* file;  // remote_config.json, or null for none
        int firstPlay, level, delay, aoa, revive;
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, 6, 7, 39, 1, 1, "no remote values"},  // first start, offline: the defaults
        {R"({"inters_delay": 60, "reviveable_count": 0})", 6, 7, 60, 1, 0, "Fetch completed successfully!"},
        {nullptr, 6, 7, 60, 1, 0, "Fetch failed for unknown reason"},  // offline again: 60 stays
        {R"({"inters_delay": 61, "level_show_inter": "ten"})", 6, 7, 60, 1, 0,
         "remote_config.json: level_show_inter: expected a whole number"},
        {R"({"inters_delay": )", 6, 7, 60, 1, 0, "remote_config.json: not a JSON object"},
        {R"({"inters_delay": -5})", 6, 7, 60, 1, 0,
         "remote_config.json: inters_delay: expected a whole number from 0"},
        {R"({"reviveable_count": 4294967295})", 6, 7, 60, 1, 0,
         "reviveable_count: expected a whole number from 0"},
        {R"({"firstplay_level_show_inter": 3, "level_show_inter": 4, "app_open_ad_delay": 2})", 3, 4, 60, 2,
         0, "Remote data loaded and ready"},
    };
    const std::string file = Files::Join(data.path, FirebaseManager::kRemoteConfigFileName);
    for (const Case& c : cases) {
        if (c.file)
            ASSERT_TRUE(Files::WriteAtomic(file, c.file));
        else
            std::filesystem::remove(file);
        // Each case is a new start of the game on the same data folder.
        EngineOptions o;
        o.headless = true;
        o.dataDir = data.path;
        o.echoLog = false;
        Engine engine(o);
        AddServiceSystems(engine);
        FirebaseManager* fb = FirebaseManager::Of(engine);
        fb->Begin();
        while (!fb->fetchFinished()) engine.Frame(1.f / 60.f);
        engine.Frame(1.f / 60.f);
        GameConfig config(engine);
        const std::string what = c.file ? c.file : "no file";
        EXPECT_EQ(config.FirstPlayLevelShowInters(), c.firstPlay) << what;
        EXPECT_EQ(config.LevelShowInters(), c.level) << what;
        EXPECT_EQ(config.IntersDelay(), c.delay) << what;
        EXPECT_EQ(config.AOADelay(), c.aoa) << what;
        EXPECT_EQ(config.ReviveableCount(), c.revive) << what;
        EXPECT_TRUE(engine.log().Contains(c.logged)) << what;
        engine.Shutdown();
    }
}

TEST(RemoteValues, CanShowInterWithTheDefaults) {
    TestEngine t;
    GameConfig config(*t);
    EXPECT_TRUE(config.CanShowInter(6, true));
    EXPECT_FALSE(config.CanShowInter(6, false));
    EXPECT_TRUE(config.CanShowInter(7, false));
}

}  // namespace
}  // namespace sh::test
