#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/TimeManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/KeyValueStore.h"
#include "player/PlayerHud.h"
#include "scenario/KeyDriver.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"

namespace sh::test {
namespace {

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// The home screen: play offered, no HUD, the player waiting with input frozen.
void ExpectHome(GameHarness& game, const std::string& when) {
    GamePlay& gp = *GamePlay::instance(*game);
    PlayerHud* hud = game.Find<PlayerHud>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(Shown(gp.topUI.get())) << when;
    EXPECT_FALSE(Shown(&hud->healthBar->gameObject())) << when;
    EXPECT_FALSE(Shown(&hud->flashLightBtn->gameObject())) << when;
    EXPECT_TRUE(Shown(&hud->playBtn->gameObject())) << when;
    EXPECT_TRUE(gp.player->inputFrozen()) << when;
}

// Play by key, then walk right: the HUD shows and the player moves.
void PlayAndWalk(GameHarness& game, const std::string& when) {
    KeyDriver drive{game};
    game.PressPlay();
    game.Frames(2);
    GamePlay& gp = drive.gp();
    EXPECT_TRUE(Shown(gp.topUI.get())) << when;
    EXPECT_FALSE(Shown(gp.playBtn.get())) << when;
    ASSERT_FALSE(drive.player().inputFrozen()) << when;
    const float x = drive.player().position().x;
    game.HoldKey(SDL_SCANCODE_D, 40);
    EXPECT_GT(drive.player().position().x, x + 0.5f) << when;
}

TEST(HomeScreenScenarioTest, HomeShowsNoHudAndIsPlayableAgainAfterReplayOrGoHome) {
    GameHarness game(1);
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    ExpectHome(game, "at start-up");
    PlayAndWalk(game, "first play");

    struct Case {
        const char* what;
        bool die;  // the death screen's replay comes after a death
        void (GamePlay::*back)();
    };
    const Case cases[] = {{"replay after a death", true, &GamePlay::Replay},
                          {"home from the settings", false, &GamePlay::GoHome}};
    for (const Case& c : cases) {
        GamePlay& gp = *GamePlay::instance(*game);
        if (c.die) gp.player->GetHit(200, 1, EMonster::RoomMonster_Seek);
        game.Frames(5);
        if (c.die) {
            // The replay is the death screen's: it closes the screen as the new run starts.
            game.Find<PepsiUI>()->_Replay();
            game.Frames(200);
        } else {
            (gp.*c.back)();
        }
        game.Frames(2);
        ExpectHome(game, c.what);
        PlayAndWalk(game, c.what);
    }
}

// Local wall-clock time on 1 January 2023 + `day` days.
std::chrono::system_clock::time_point LocalTime(int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = 2023 - 1900;
    t.tm_mday = 1 + day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(HomeScreenScenarioTest, EveryStartCountsItsPlayDay) {
    struct Case {
        const char* what;
        int day, hour, minute;
        std::int64_t first, last;
        int count, retention;
        bool giftKept;
    };
    // A start just before midnight, one just after it, one after a gap of days, one more the same day.
    const Case cases[] = {
        {"first start", 900, 23, 58, 900, 900, 1, 0, false},
        {"after midnight", 901, 0, 2, 900, 901, 2, 1, false},
        {"after a gap", 905, 9, 0, 900, 905, 3, 5, false},
        {"same day again", 905, 21, 0, 900, 905, 3, 5, true},
    };
    GameHarness game(1);
    bool first = true;
    for (const Case& c : cases) {
        if (!first) game.Restart();
        first = false;
        ASSERT_EQ(game.startError(), "");
        game->clock = [c] { return LocalTime(c.day, c.hour, c.minute); };
        game.Frames(2);
        EXPECT_EQ(TimeManager::firstDayPlayed(*game), c.first) << c.what;
        EXPECT_EQ(TimeManager::lastDayPlayed(*game), c.last) << c.what;
        EXPECT_EQ(TimeManager::dayPlayed(*game), c.count) << c.what;
        EXPECT_EQ(TimeManager::retention(*game), c.retention) << c.what;
        EXPECT_EQ(TimeManager::getDailyGiftToday(*game), c.giftKept) << c.what;
        // The gift is taken each day; only a start on a later day clears it.
        TimeManager::SetGetDailyGiftToday(*game, true);
        game.Frames(1);
    }
}

}  // namespace
}  // namespace sh::test
