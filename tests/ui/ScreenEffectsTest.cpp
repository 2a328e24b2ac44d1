// The hit flash as the shipped game wires it: its strength follows the damage the player takes, a second
// hit raises a running fade, a knock-down flashes at full strength, and the fade runs while paused.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "ui/HitScreen.h"

namespace sh::test {
namespace {

struct HitWorld {
    GameHarness game;
    GamePlay* gp = nullptr;
    HitScreen* screen = nullptr;
    HitWorld() {
        EXPECT_EQ(game.startError(), "");
        game.Frames(2);
        game.Tap({480, 370});                          // play
        game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
        game.Frames(2);
        gp = GamePlay::instance(*game);
        screen = gp && gp->hitScreen ? gp->hitScreen->GetComponent<HitScreen>() : nullptr;
    }
    Player& player() { return *gp->player; }
    float Overlay() const { return screen->screenBloodImage->color.a; }
};

TEST(HitScreenTest, FlashFollowsTheDamageWithinHalfToFull) {
    struct Case {
        float damage, alpha;
    } cases[] = {{20, 0.5f}, {50, 0.5f}, {80, 0.8f}, {99, 0.99f}};
    for (const Case& c : cases) {
        HitWorld w;
        ASSERT_NE(w.screen, nullptr);
        w.player().GetHit(c.damage, 1, EMonster::RoomMonster_Seek);
        EXPECT_NEAR(w.Overlay(), c.alpha, 0.02f) << c.damage << " damage";
        EXPECT_TRUE(w.screen->screenBloodImage->gameObject().activeInHierarchy());
    }
}

TEST(HitScreenTest, ASecondHitRaisesTheRunningFadeAndTheFadeEndsUnderASecondEvenWhenPaused) {
    HitWorld w;
    ASSERT_NE(w.screen, nullptr);
    w.player().GetHit(20, 1, EMonster::RoomMonster_Seek);
    w.game.Frames(12);
    const float faded = w.Overlay();
    EXPECT_LT(faded, 0.5f);
    w.player().Heal(100);
    w.player().GetHit(70, 1, EMonster::RoomMonster_Seek);
    EXPECT_NEAR(w.Overlay(), 0.7f, 0.02f);
    w.game->time().SetTimeScale(0);
    w.game.Frames(45);
    EXPECT_EQ(w.Overlay(), 0.f);
    EXPECT_FALSE(w.screen->screenBloodImage->gameObject().activeSelf());
    w.game->time().SetTimeScale(1);
    // Knocked down: full strength.
    w.player().Fall2Pepsi(1);
    EXPECT_NEAR(w.Overlay(), 1.f, 1e-4f);
}

}  // namespace
}  // namespace sh::test
