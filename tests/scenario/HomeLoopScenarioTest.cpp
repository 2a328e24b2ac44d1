// A player's way through the start and back: the loading screen (sat through once, cut short the next
// time), play, pause, a setting changed, home under the cover, and on with the run, all by keys and taps.
// With STILLHOUSE_SCREENS_PNG set, each screen is also written there as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "support/GameHarness.h"
#include "ui/ChangeSceneEffect.h"
#include "ui/FakeLoad.h"
#include "ui/PauseUI.h"
#include "ui/SettingsUI.h"

namespace sh::test {
namespace {

void Snap(GameHarness& game, const std::string& name) {
    if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
        EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
    }
}

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Where a finger taps a control: its centre on the screen.
Vector2 Centre(const GameObject& o) {
    return o.GetComponent<RectTransform>()->ScreenPosition();
}

TEST(HomeLoopScenarioTest, LoadSkipPlayPauseChangeASettingGoHomeAndContinue) {
    GameHarness::Options o;
    o.loading = true;
    GameHarness game(o);
    ASSERT_EQ(game.startError(), "");
    // The first start sits through the whole bar.
    game.Frames(60 * 4);
    Snap(game, "loading");
    game.Frames(60 * 4);
    ASSERT_NE(GamePlay::instance(*game), nullptr);

    // The next start is cut short by a tap once the first second is over.
    game.Restart();
    game.Frames(65);
    game.Tap({480, 270});
    game.Frames(62);
    ASSERT_NE(GamePlay::instance(*game), nullptr) << "a skip hands over after the cover's second";
    game.Frames(62);
    Snap(game, "home");
    GamePlay& gp = *GamePlay::instance(*game);
    ASSERT_TRUE(Shown(gp.playBtn.get()));

    KeyDriver drive{game};
    game.PressPlay();
    ASSERT_TRUE(SettingsUI::InPlay(*game));
    game.HoldKey(SDL_SCANCODE_D, 40);
    const float x = drive.player().position().x;

    // Escape pauses: the player stands still under the panel.
    drive.Press(SDL_SCANCODE_ESCAPE);
    drive.Wait(0.5f);
    SettingsUI& settings = *game.Find<PauseUI>()->panel;
    ASSERT_TRUE(Shown(&settings.gameObject()));
    EXPECT_EQ((*game).time().timeScale(), 0);
    drive.Wait(0.5f);
    EXPECT_EQ(drive.player().position().x, x);
    Snap(game, "pause");

    // The first control takes the focus; pressing it switches the sound effects off.
    SoundManager& sound = *SoundManager::instance(*game);
    ASSERT_TRUE(sound.sfx());
    drive.Press(SDL_SCANCODE_E);
    drive.Press(SDL_SCANCODE_E);
    EXPECT_FALSE(sound.sfx());

    // Home by a tap: covered within a second of real time though the game is paused.
    auto* cover = dynamic_cast<ChangeSceneEffect*>(GameManager::instance(*game)->changeSceneEffect.get());
    ASSERT_NE(cover, nullptr);
    game.Tap(Centre(*settings.homeBtn));
    game.Frames(61);
    EXPECT_GT(cover->image->color.a, 0.95f);
    Snap(game, "cover");
    EXPECT_FALSE(Shown(&settings.gameObject())) << "closed under the full cover";
    EXPECT_EQ((*game).time().timeScale(), 1);
    game.Frames(125);
    EXPECT_FALSE(cover->playing());
    ASSERT_TRUE(Shown(GamePlay::instance(*game)->playBtn.get()));

    // On with the run; the setting has stuck.
    game.PressPlay();
    EXPECT_TRUE(SettingsUI::InPlay(*game));
    EXPECT_FALSE(SoundManager::instance(*game)->sfx());
    const float x2 = drive.player().position().x;
    game.HoldKey(SDL_SCANCODE_D, 30);
    EXPECT_GT(drive.player().position().x, x2);
}

}  // namespace
}  // namespace sh::test
