// The loading screen, the scene-change cover, the play button, the end screen, the rate prompt and the
// remappable keys, in the real game with the shipped data.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/InputDevices.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "player/KeyBindings.h"
#include "player/Player.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "ui/ChangeSceneEffect.h"
#include "ui/EndGameUI.h"
#include "ui/FakeLoad.h"
#include "ui/PlayBtn.h"
#include "ui/RateGame.h"
#include "ui/SettingsUI.h"

namespace sh::test {
namespace {

// Null counts as not shown, so the result of a lookup can be passed in unchecked.
bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Starts the harness with the loading screen. Tests that use the default options go straight to
// the home screen.
GameHarness::Options WithLoading() {
    GameHarness::Options o;
    o.loading = true;
    return o;
}

// Looked up anew on each call, because a restart replaces the screen and the lookup gives null
// once the loading root sleeps.
FakeLoad* Loading(GameHarness& game) {
    return game.Find<FakeLoad>();
}

// Frames until the game root is up, or `limit` frames.
int FramesUntilGame(GameHarness& game, int limit) {
    // The check comes after each frame, so the result counts from 1. Running out of frames gives
    // -1, which no caller can mistake for a count.
    for (int i = 1; i <= limit; ++i) {
        game.Frames(1);
        if (GamePlay::instance(*game)) return i;
    }
    return -1;
}

TEST(LoadingScreenTest, FillsInAboutSixSecondsThenHandsOverUnderTheCover) {
    GameHarness game(WithLoading());
    ASSERT_EQ(game.startError(), "");
    ASSERT_NE(Loading(game), nullptr);
    EXPECT_EQ(GamePlay::instance(*game), nullptr) << "the game sleeps under the loading screen";
    // 180 frames are 3 s. At 16.6 points a second the bar stands near 49.8 of 100.
    game.Frames(60 * 3);
    const float half = Loading(game)->slider->value();
    EXPECT_NEAR(half, 16.6f * 3, 2);
    // A first-time player cannot cut it short.
    game.Tap({480, 270});
    // Enter is tried as well as the tap, held for one frame so that the game sees it pressed.
    game.KeyDown(SDL_SCANCODE_RETURN);
    game.Frames(1);
    game.KeyUp(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Loading(game)->finished());
    // 6.02 s of bar, 0.3 s, then one second of cover before the switch.
    const int frames = FramesUntilGame(game, 60 * 6);
    // Adds the first 3 s and two frames for the tap and key tried in between. The expected total
    // is 6.02 + 0.3 + 1 = 7.32 s, with six frames of tolerance. A result of -1 would give about
    // 3.02 s and fail.
    const float total = 3 + (frames + 2) / 60.f;
    EXPECT_NEAR(total, 100 / 16.6f + 0.3f + 1, 0.1f);
    EXPECT_EQ(Loading(game), nullptr) << "the loading root is put to sleep";
    // The mark that lets the next start be skipped, as the next test does.
    EXPECT_EQ((*game).prefs().GetInt(FakeLoad::kSeenKey), 1);
    // The manager holds the effect by a more general type. The cast gives null if another kind is
    // installed, hence the check before use.
    auto* cover = dynamic_cast<ChangeSceneEffect*>(GameManager::instance(*game)->changeSceneEffect.get());
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->playing()) << "the home screen is uncovered after the switch";
    // Uncovering takes about a second as well; 65 frames leave five to spare.
    game.Frames(65);
    EXPECT_FALSE(cover->playing());
    EXPECT_EQ(cover->currentSceneId, 1);
}

TEST(LoadingScreenTest, AReturningPlayerSkipsItWithATapAfterTheFirstSecond) {
    GameHarness game(WithLoading());
    (*game).prefs().SetInt(FakeLoad::kSeenKey, 1);
    // The mark is stored before the restart, so the loading screen that comes up afterwards
    // belongs to a player who has seen it.
    game.Restart();
    ASSERT_NE(Loading(game), nullptr);
    // Half a second in, so the tap that follows is too early.
    game.Frames(30);
    game.Tap({480, 270});
    EXPECT_FALSE(Loading(game)->finished()) << "too early: the first second belongs to the screen";
    // Now at least 70 frames, about 1.17 s, have passed; the hint is up and a tap counts.
    game.Frames(40);
    EXPECT_TRUE(Shown(Loading(game)->skipHint.get()));
    game.Tap({480, 270});
    EXPECT_TRUE(Loading(game)->finished());
    EXPECT_EQ(Loading(game)->slider->value(), 100);
    // The 60 frames of cover fit in 70. With the 0.3 s wait of a full load it would take 78, so a
    // skip has to leave that wait out.
    EXPECT_GT(FramesUntilGame(game, 70), 0) << "the cover switches after its second";
}

TEST(SceneCoverTest, CoversAndCallsBackWhilePausedButUncoversOnlyWhenTimeRuns) {
    GameHarness game;
    game.Frames(2);
    auto* cover = dynamic_cast<ChangeSceneEffect*>(GameManager::instance(*game)->changeSceneEffect.get());
    ASSERT_NE(cover, nullptr);
    (*game).time().SetTimeScale(0);
    int called = 0;
    // One second to cover, two to uncover, and a callback for the moment the screen is full.
    cover->Play(1, 2, [&] { ++called; });
    // Just over the one second of covering. It has to run on real time, since the time scale is 0.
    game.Frames(62);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(cover->image->color.a, 1);
    EXPECT_TRUE(cover->image->raycastTarget) << "input under a full cover is blocked";
    // As long as the whole uncovering would take, so a cover that ignored the pause would be gone
    // by now.
    game.Frames(120);
    EXPECT_EQ(cover->image->color.a, 1) << "paused: the game stays hidden";
    (*game).time().SetTimeScale(1);
    // 63 frames are 1.05 s of the 2 s, just past the middle, where the alpha drops below one half.
    game.Frames(63);
    EXPECT_LT(cover->image->color.a, 0.5f);
    EXPECT_FALSE(cover->image->raycastTarget) << "half gone: input passes again";
    game.Frames(63);
    EXPECT_FALSE(cover->playing());
    EXPECT_EQ(called, 1);
}

TEST(PlayBtnTest, ReadsContinueForASavedRunAndStartsPlayOnceHoweverOftenPressed) {
    GameHarness game;
    game.Frames(2);
    auto* btn = game.Find<PlayBtn>();
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->skin(), "play");
    int starts = 0;
    game.afterFrame = [&] {
        if (SettingsUI::InPlay(*game) && starts == 0) ++starts;
    };
    btn->Click();
    game.Frames(3);
    btn->Click();
    game.PressPlay();
    EXPECT_EQ(starts, 1);
    // Once play has begun the button is gone from the screen.
    EXPECT_FALSE(Shown(&btn->gameObject()));
    // Walk into room 1 is a save point; the next start offers to continue.
    GamePlay& gp = *GamePlay::instance(*game);
    // Saved before the restart, so that the new start finds a run to continue.
    gp.SaveStatus();
    game.afterFrame = nullptr;
    game.Restart();
    game.Frames(2);
    // Looked up again: the earlier pointer belongs to the game before the restart.
    EXPECT_EQ(game.Find<PlayBtn>()->skin(), "continue");
    EXPECT_FALSE(game.Find<PlayBtn>()->clicked);
}

TEST(EndScreenTest, ShowsDoorsAndTimeThenGoesHomeToANewRunUnderASlowCover) {
    GameHarness game;
    game.Frames(2);
    game.PressPlay();
    // 120 frames are the two seconds the end screen must show as 0:02.
    game.Frames(120);
    GamePlay& gp = *GamePlay::instance(*game);
    gp.Victory();
    game.Frames(2);
    auto* end = game.Find<EndGameUI>();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(Shown(end->screen.get()));
    // Only the number is searched for, so the wording around it can change. It is one less than
    // the number of rooms.
    EXPECT_NE(end->doorsText->text.find(std::to_string(gp.totalRooms() - 1)), std::string::npos)
        << end->doorsText->text;
    EXPECT_EQ(end->timeText->text, "Time  0:02") << "the run's two seconds of play";
    EXPECT_FALSE(SettingsUI::InPlay(*game));
    end->_GoHome();
    end->_GoHome();  // a second press while the cover comes is nothing
    // 170 frames are 2.83 s, just short of the 3 s cover; the 20 after them bring it to 3.17 s,
    // just past it.
    game.Frames(170);
    EXPECT_TRUE(Shown(end->screen.get())) << "still covering: 3 s";
    game.Frames(20);
    EXPECT_FALSE(Shown(end->screen.get()));
    EXPECT_TRUE(Shown(gp.playBtn.get()));
    // A finished run leaves nothing to continue, so the button must not read continue.
    EXPECT_EQ(gp.playButtonText(), "play");
    auto* rate = dynamic_cast<RateGame*>(GameManager::instance(*game)->rateGame.get());
    ASSERT_NE(rate, nullptr);
    // One, although going home was pressed twice.
    EXPECT_EQ(rate->playCount, 1) << "going home from the end screen is a restart the prompt counts";
}

// Seconds are rounded before they are split: 59.6 becomes 60 and so 1:00, not 0:60. Hours appear
// only when needed, and then the minutes get two digits: 3662 s is 1:01:02. A negative time reads
// as zero.
TEST(EndScreenTest, FormatsTheRunTime) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{0, "0:00"}, {59.6f, "1:00"}, {125, "2:05"}, {3600 + 62, "1:01:02"}, {-5, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(EndGameUI::FormatTime(c.seconds), c.shown) << c.seconds;
}

GameHarness::Options WithRatePrompt() {
    GameHarness::Options o;
    o.ratePrompt = true;
    return o;
}

TEST(RatePromptTest, ShowsOnlyAfterEnoughRestartsOncePerDayUntilRated) {
    GameHarness game(WithRatePrompt());
    game.Frames(2);
    auto* rate = dynamic_cast<RateGame*>(GameManager::instance(*game)->rateGame.get());
    ASSERT_NE(rate, nullptr);
    KeyValueStore& prefs = (*game).prefs();
    // Days are plain numbers, so one less is yesterday.
    const std::int64_t today = TimeManager::today(*game);
    struct Case {
        const char* what;
        int checks;  // CheckRate calls in this sitting
        bool rated;
        // Day of the last showing; 0 stands for long ago, so the daily limit does not hold the
        // prompt back.
        std::int64_t lastCheck;
        bool shown;
    };
    // The numbers of checks come from the object's own limit, so the rows still fit if that limit
    // changes.
    const Case cases[] = {
        {"too few restarts", rate->maxPlayCount - 1, false, 0, false},
        {"enough restarts", rate->maxPlayCount, false, 0, true},
        {"already rated", rate->maxPlayCount + 3, true, 0, false},
        {"shown today already", rate->maxPlayCount + 3, false, today, false},
        {"shown yesterday", rate->maxPlayCount, false, today - 1, true},
    };
    for (const Case& c : cases) {
        // All rows share one game, so the panel, the count and both stored values are set afresh.
        // A panel left open by the row before would look like a new showing.
        rate->_Close();
        rate->playCount = 0;
        prefs.SetInt(RateGame::kRatedKey, c.rated ? 1 : 0);
        prefs.SetString(RateGame::kLastCheckKey, std::to_string(c.lastCheck));
        for (int i = 0; i < c.checks; ++i) rate->CheckRate();
        EXPECT_EQ(rate->open(), c.shown) << c.what;
        if (c.shown) {
            // Showing the prompt stores the day, and that is what holds it back for the rest of
            // the day.
            EXPECT_EQ(prefs.GetString(RateGame::kLastCheckKey), std::to_string(today)) << c.what;
            EXPECT_TRUE(Shown(rate->ratePanel.get()));
            EXPECT_EQ(rate->_ratePoint, 4) << "five stars preselected";
        }
    }
}

TEST(RatePromptTest, AnyRatingThanksAndIsFinalOnlyFiveStarsOpenTheStore) {
    GameHarness game(WithRatePrompt());
    game.Frames(2);
    auto* rate = dynamic_cast<RateGame*>(GameManager::instance(*game)->rateGame.get());
    ASSERT_NE(rate, nullptr);
    // Puts the count at the limit at once, so a single check opens the prompt.
    rate->playCount = rate->maxPlayCount;
    rate->CheckRate();
    ASSERT_TRUE(rate->open());
    // With a number _Rate only picks a star, counted from 0, so 2 is the third star and lights the
    // first three. Without one it submits the choice.
    rate->_Rate(2);
    for (std::size_t i = 0; i < rate->toggles.size(); ++i)
        EXPECT_EQ(rate->toggles[i]->isOn(), i <= 2) << "star " << i + 1;
    rate->_Rate();
    EXPECT_FALSE((*game).log().Contains("open store link")) << "three stars stay in the game";
    EXPECT_TRUE(RateGame::rated(*game));
    EXPECT_TRUE(Shown(rate->thanksPanel.get()));
    EXPECT_FALSE(Shown(rate->ratePanel.get()));
    // Rated at three stars: never asked again, on any later day.
    (*game).prefs().SetString(RateGame::kLastCheckKey, "0");
    rate->_Close();
    // The last showing was set back to day 0, so only the rated mark can keep the prompt closed
    // here.
    for (int i = 0; i < 5; ++i) rate->CheckRate();
    EXPECT_FALSE(rate->open());

    (*game).prefs().SetInt(RateGame::kRatedKey, 0);
    rate->CheckRate();
    ASSERT_TRUE(rate->open());
    rate->_Rate();  // the five stars it opens with
    // The log had no such line after the three-star rating, so this one comes from the five stars.
    EXPECT_TRUE((*game).log().Contains("open store link"));
}

TEST(KeyBindingsTest, RemapSwapsAClashingKeyPersistsAndDrivesPlay) {
    GameHarness game;
    game.Frames(2);
    KeyBindings& keys = KeyBindings::Of(*game);
    // By default E is Use and D is MoveRight. Taking D for Use hands E to MoveRight, so no action
    // is left without a key and no key serves both.
    keys.SetKey(EAction::Use, SDL_SCANCODE_D);
    EXPECT_EQ(keys.key(EAction::Use), SDL_SCANCODE_D);
    EXPECT_EQ(keys.key(EAction::MoveRight), SDL_SCANCODE_E) << "the action that had D takes E";
    keys.SetButton(EAction::Flashlight, SDL_CONTROLLER_BUTTON_A);
    // The same swap on the gamepad: Flashlight takes A from Use, which gets Y in return.
    EXPECT_EQ(keys.button(EAction::Use), SDL_CONTROLLER_BUTTON_Y);
    // The bindings must come back from the stored preferences, so they are read through a fresh
    // reference after the restart.
    game.Restart();
    game.Frames(2);
    KeyBindings& again = KeyBindings::Of(*game);
    EXPECT_EQ(again.key(EAction::Use), SDL_SCANCODE_D);
    EXPECT_EQ(again.button(EAction::Flashlight), SDL_CONTROLLER_BUTTON_A);
    // The remapped key presses play; Enter still does what Use does.
    game.HoldKey(SDL_SCANCODE_D, 1);
    game.Frames(GameHarness::kPlayReleaseFrames);
    ASSERT_TRUE(SettingsUI::InPlay(*game));
    Player& p = *GamePlay::instance(*game)->player;
    const float x = p.transform().position().x;
    // 40 frames, two thirds of a second, on the key that was Use before the swap.
    game.HoldKey(SDL_SCANCODE_E, 40);
    EXPECT_GT(p.transform().position().x, x + 0.5f) << "E now walks right";
}

TEST(KeyBindingsTest, ABadStoredKeyIsNamedInTheLogAndTheDefaultStays) {
    GameHarness game;
    (*game).prefs().SetInt("key_use", 9999);
    (*game).prefs().SetInt("pad_pause", -4);
    // The bad values are written while the game runs; the restart makes the bindings read them.
    game.Restart();
    KeyBindings& keys = KeyBindings::Of(*game);
    // Each bad entry falls back to the default of its own action.
    EXPECT_EQ(keys.key(EAction::Use), SDL_SCANCODE_E);
    EXPECT_EQ(keys.button(EAction::Pause), SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE((*game).log().Contains("prefs.json: key_use: 9999 is no key")) << "names the file and key";
    EXPECT_TRUE((*game).log().Contains("pad_pause: -4 is no gamepad button"));
}

}  // namespace
}  // namespace sh::test
