/*
 * Plays one long session by taps and keys alone, from the home screen through two deaths, a
 * replay, a pause and a return home. Each stage starts from the state the one before left, so the
 * stages can't be reordered or run alone. The references to the death screen and the settings
 * panel are taken once and used to the end, so both objects must outlive every stage. Pictures are
 * written on the way only when their folder is set, and no check depends on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/SaveLoadSystem.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/RectTransform.h"
#include "platform/RichText.h"
#include "platform/Text.h"
#include "scenario/DeathScreenDriver.h"
#include "scenario/KeyDriver.h"
#include "services/HouseAdProvider.h"
#include "support/GameHarness.h"
#include "ui/PauseUI.h"
#include "ui/PepsiUI.h"
#include "ui/SettingsUI.h"

namespace sh::test {
namespace {

TEST(ScreensScenarioTest, DieReviveDieReplayPauseChangeASettingGoHomeAndPlayOn) {
    GameHarness game(3, true);
    ASSERT_EQ(game.startError(), "");
    KeyDriver drive{game};
    game.Frames(2);
    SettingsUI& settings = *game.Find<PauseUI>()->panel;
    Snap(game, "home");
    game.PressPlay();
    game.HoldKey(SDL_SCANCODE_D, 30);
    ASSERT_FALSE(drive.player().inputFrozen());

    // The first death of the run offers a revive; it stands the player up where it fell and saves the run.
    PepsiUI& ui = DieAndReadNotes(game, EMonster::RoomMonster_Rush, "death1");
    // The short walk leaves the player in the first room, so the count is 0; with 51 rooms the
    // stripped text would read "Reached 0/50 Doors".
    EXPECT_EQ(StripRichText(ui.roomReachedText->text),
              "Reached 0/" + std::to_string(drive.gp().totalRooms() - 1) + " Doors");
    // No saved run may exist here, or finding the key after the revive would not prove that the
    // revive wrote it.
    EXPECT_FALSE(SaveLoadSystem::HasKey(*game, GamePlay::kStatusKey));
    const Vector2 fellAt = drive.player().position();
    TapOn(game, *ui.reviveBtn);
    EXPECT_TRUE(SitThroughAd(game, "revive_ad")) << "a revive costs a rewarded ad";
    drive.Wait(3.5f);
    EXPECT_FALSE(ui.isOpen());
    EXPECT_FALSE(drive.player().pepsi());
    EXPECT_EQ(drive.player().currentHealth(), drive.player().def.maxHealth);
    EXPECT_NEAR(drive.player().position().x, fellAt.x, 0.5f);
    EXPECT_TRUE(SaveLoadSystem::HasKey(*game, GamePlay::kStatusKey));
    // Measured afresh, since the revive may put the player up to 0.5 away from where it fell.
    const float x = drive.player().position().x;
    game.HoldKey(SDL_SCANCODE_D, 20);
    EXPECT_GT(drive.player().position().x, x) << "the revived player walks";

    // The second death of the run offers only a new run.
    DieAndReadNotes(game, EMonster::RoomMonster_Rush, "death2");
    EXPECT_FALSE(Shown(ui.reviveBtn.get()));
    Transform* replay = ui.btnsParent->transform().Find("Replay");
    ASSERT_NE(replay, nullptr);
    TapOn(game, replay->gameObject());
    // The result is ignored, so a replay passes with or without an ad; the revive above insists on
    // one.
    SitThroughAd(game);
    drive.Wait(3.5f);
    EXPECT_FALSE(ui.isOpen());
    EXPECT_TRUE(Shown(drive.gp().playBtn.get())) << "a new run starts at home";

    // Play again, pause by Escape: the game stands still while the panel is up.
    game.PressPlay();
    ASSERT_TRUE(SettingsUI::InPlay(*game));
    drive.Press(SDL_SCANCODE_ESCAPE);
    drive.Wait(0.5f);
    ASSERT_TRUE(Shown(&settings.gameObject()));
    EXPECT_EQ(settings.labelText->text, "PAUSED");
    EXPECT_EQ(game->time().timeScale(), 0);
    const float before = drive.player().position().x;
    game.HoldKey(SDL_SCANCODE_D, 30);
    // Exact equality holds because no game time passes at scale 0, so even a held key moves
    // nothing.
    EXPECT_EQ(drive.player().position().x, before);
    Snap(game, "pause");
    drive.Press(SDL_SCANCODE_DOWN);
    drive.Press(SDL_SCANCODE_DOWN);
    drive.Wait(0.1f);
    Snap(game, "pause_focus");

    // Sound effects off by their switch.
    Transform* sfx = settings.transform().Find("Box/Sfx/Switch");
    ASSERT_NE(sfx, nullptr);
    TapOn(game, sfx->gameObject());
    // A stored 1 means the effects are off; the fallback of 0 makes a switch that wrote nothing
    // fail.
    EXPECT_EQ(game->prefs().GetInt("sfx", 0), 1);

    // Home under the cover, then play on.
    TapOn(game, *settings.homeBtn);
    drive.Wait(1.2f);
    EXPECT_FALSE(Shown(&settings.gameObject()));
    // Leaving from the pause must restore the scale, or the last walk would not move.
    EXPECT_EQ(game->time().timeScale(), 1);
    EXPECT_TRUE(Shown(drive.gp().playBtn.get()));
    drive.Wait(2);
    game.PressPlay();
    EXPECT_TRUE(SettingsUI::InPlay(*game));
    const float x2 = drive.player().position().x;
    game.HoldKey(SDL_SCANCODE_D, 30);
    EXPECT_GT(drive.player().position().x, x2);
}

}  // namespace
}  // namespace sh::test
