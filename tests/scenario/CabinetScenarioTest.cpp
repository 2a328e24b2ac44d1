// Hiding in a shipped wardrobe by keys: in, the dark room and the view from inside, out of air and pushed
// out, the wait for breath, leaving by the stick; the jack-in-the-box wardrobe's scare.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "monsters/Monster.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/InputManager.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/HideCabinet.h"
#include "rooms/HideView.h"
#include "rooms/LightBulb.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "ui/JumpScare.h"

namespace sh::test {
namespace {

class CabinetScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.Tap({480, 370});                          // play
        game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
        game.Frames(2);
        ASSERT_FALSE(player().inputFrozen());
    }

    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }

    // The first room of the run that holds a wardrobe becomes current, the player standing in front of it.
    HideCabinet& StandBeforeCabinet() {
        for (int id = 0;; ++id) {
            if (id > 0) gp().CheckNextRoomSpawned(id - 1);  // groups may hold a single room
            Room* r = gp().GetRoom(id);
            EXPECT_NE(r, nullptr) << "no wardrobe in the first rooms";
            if (!r) std::abort();
            if (auto cabinets = r->gameObject().GetComponentsInChildren<HideCabinet>(); !cabinets.empty()) {
                while (gp().currentRoomId() < id) {
                    gp().CheckNextRoomSpawned(gp().currentRoomId());
                    gp().GoToNextRoom();
                }
                HideCabinet& c = *cabinets.front();
                const Vector3 at = c.transform().position();
                player().SetPos({at.x - 0.3f, at.y - 0.6f});
                game.Frames(4);
                return c;
            }
        }
    }
    void Seconds(float s) { game.Frames(static_cast<int>(std::lround(s * 60))); }
    void Use() {
        game.KeyDown(SDL_SCANCODE_E);
        game.Frames(1);
        game.KeyUp(SDL_SCANCODE_E);
        game.Frames(1);
    }
    int LitBulbs() {
        int lit = 0;
        for (auto& b : player().currentRoom()->lightBulbs) lit += b && b->isOn();
        return lit;
    }
    bool ViewShown() {
        HideView* hv = game->scene().FindObjectOfType<HideView>();
        return hv && hv->view && hv->view->activeInHierarchy();
    }

    GameHarness game{5};
};

TEST_F(CabinetScenario, HidesByTheUseKeyRunsOutOfAirIsPushedOutAndWaitsForBreath) {
    HideCabinet& cabinet = StandBeforeCabinet();
    Room& room = *player().currentRoom();
    const int litBefore = LitBulbs();
    ASSERT_GT(litBefore, 0);
    GameObject* mo = game->scene().CreateGameObject("Lurker");
    Monster* monster = mo->AddComponent<Monster>();
    monster->currentRoom = &room;
    ASSERT_TRUE(player().CanAttackBy(*monster));

    Use();
    Seconds(0.3f);
    EXPECT_TRUE(player().hidden());
    EXPECT_EQ(cabinet.openStatus(), 0);
    EXPECT_FALSE(player().CanAttackBy(*monster));
    EXPECT_FALSE(player().GetHit(30, 1, EMonster::RoomMonster_Seek));
    EXPECT_EQ(player().currentHealth(), player().def.maxHealth);
    EXPECT_EQ(LitBulbs(), 0) << "the room goes dark while the player hides";
    EXPECT_TRUE(ViewShown());

    Seconds(5.2f);  // five seconds of air from the doors closing, then the doors open to let the player out
    EXPECT_FALSE(player().hidden());
    EXPECT_FALSE(player().LungHealthy());
    EXPECT_EQ(LitBulbs(), litBefore);
    EXPECT_FALSE(ViewShown());
    const Vector3 g = cabinet.GraphicsTransform().position();
    EXPECT_NEAR(player().position().x, g.x, 1e-4f);
    EXPECT_NEAR(player().position().y, g.y - 0.15f, 1e-4f);
    EXPECT_TRUE(player().CanAttackBy(*monster));

    // Out of breath: the use key does nothing until the lungs are full again, ten seconds on.
    Seconds(0.5f);
    Use();
    Seconds(0.3f);
    EXPECT_FALSE(player().hidden());
    Seconds(10);
    ASSERT_TRUE(player().LungHealthy());
    player().SetPos({g.x - 0.3f, g.y - 0.6f});
    game.Frames(3);
    Use();
    Seconds(0.12f);
    ASSERT_TRUE(player().hidden());
    // The stick does not take the player out before the hide state's 0.2 s; afterwards it does.
    game.KeyDown(SDL_SCANCODE_A);
    game.Frames(3);
    game.KeyUp(SDL_SCANCODE_A);
    game.Frames(1);
    EXPECT_TRUE(player().hidden());
    Seconds(0.3f);
    game.KeyDown(SDL_SCANCODE_A);
    game.Frames(3);
    game.KeyUp(SDL_SCANCODE_A);
    Seconds(0.4f);
    EXPECT_FALSE(player().hidden());
    EXPECT_TRUE(player().LungHealthy()) << "leaving in time keeps the breath";
    EXPECT_TRUE(cabinet.CanInteract());
    game->scene().Destroy(mo);
}

TEST_F(CabinetScenario, AJackWardrobeScaresOnceFreezesTheControlsAndIsNeverOfferedAgain) {
    HideCabinet& cabinet = StandBeforeCabinet();
    cabinet.hasJackInside = true;
    JumpScare* scare = gp().jackJC->GetComponent<JumpScare>();
    ASSERT_NE(scare, nullptr);
    Use();
    game.Frames(2);
    EXPECT_EQ(cabinet.openStatus(), 2);
    EXPECT_FALSE(player().hidden());
    EXPECT_TRUE(scare->playing());
    EXPECT_EQ(player().scaredCount(), 1);
    Seconds(0.7f);
    // No key moves the player during the scare.
    const Vector2 before = player().position();
    game.KeyDown(SDL_SCANCODE_D);
    Seconds(0.5f);
    game.KeyUp(SDL_SCANCODE_D);
    EXPECT_NEAR(player().position().x, before.x, 1e-3f);
    Seconds(1.5f);
    EXPECT_FALSE(scare->playing());
    EXPECT_FALSE(cabinet.CanInteract());
    EXPECT_FALSE(cabinet.jackObj->activeSelf());
    // Controls are back; the wardrobe stays spent.
    const Vector2 after = player().position();
    game.KeyDown(SDL_SCANCODE_D);
    Seconds(0.5f);
    game.KeyUp(SDL_SCANCODE_D);
    EXPECT_GT(player().position().x, after.x + 0.3f);
    Use();
    Seconds(0.5f);
    EXPECT_FALSE(player().hidden());
    EXPECT_EQ(player().scaredCount(), 1);
}

}  // namespace
}  // namespace sh::test
