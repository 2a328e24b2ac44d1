#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "platform/Display.h"
#include "player/FlashLight.h"

namespace sh::test {
namespace {

// Looked at by eye: the player mid-walk with the flashlight on and the HUD, and a knocked-out player.
TEST(PlayerScreenshotTest, WalkingWithTheFlashlightAndDown) {
    PlayerWorld w;
    Player& p = *w.player;
    p.TurnFlashLight(true, true);
    w.game.KeyDown(SDL_SCANCODE_D);
    w.Seconds(1.2f);
    EXPECT_TRUE(p.stateMachine->Is(p.stateMachine->moveState()));
    EXPECT_EQ(p.stateMachine->moveState()->moveAnim, "run_light");
    EXPECT_TRUE(w.game.Screenshot("/tmp/player_walk_light.png"));
    w.game.KeyUp(SDL_SCANCODE_D);
    p.GetHit(100, 1, EMonster::RoomMonster_Seek);
    w.Seconds(1.5f);
    EXPECT_TRUE(w.game.Screenshot("/tmp/player_dead.png"));
}

}  // namespace
}  // namespace sh::test
