// What is left behind when a timed step of the player is cut short (a scare overtaken by a knock-down, a
// flashlight flicker or a heartbeat stopped by hiding or a revive), and the space-behind cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "platform/Collider2D.h"
#include "platform/Light2D.h"
#include "platform/PhysicsWorld.h"
#include "player/FlashLight.h"

namespace sh::test {
namespace {

// A scare ends on a timer that puts the player back to idle. If a knock-down or death comes in
// between, that late step must not stand the body up or move it.
TEST(PlayerCutsTest, TheEndOfAScareStandsUpOnlyAScaredPlayer) {
    struct Case {
        const char* what;
        void (*meanwhile)(Player&);
        bool idleAfter;
    };
    const Case cases[] = {
        {"nothing else", [](Player&) {}, true},
        {"knocked down", [](Player& p) { p.Fall2Pepsi(1); }, false},
        {"killed", [](Player& p) { p.Ded(EMonster::RoomMonster_Figure); }, false},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        StateMachine& sm = *p.stateMachine;
        p.GetScared(1, 0.1f, true);
        c.meanwhile(p);
        // Taken after the interruption, so that a shift made by the fall itself does not count,
        // just what the leftover scare would add. The 0.6 s that follow outlast the scare, as the
        // first case shows by being idle again.
        const Vector2 at = p.position();
        w.Seconds(0.6f);
        EXPECT_EQ(sm.Is(sm.idleState()), c.idleAfter) << c.what;
        if (!c.idleAfter) {
            // A player who is down has no current state at all, rather than a state of its own.
            EXPECT_EQ(sm.currentState(), nullptr) << c.what;
            EXPECT_TRUE(p.pepsi()) << c.what;
            EXPECT_EQ(p.position(), at) << c.what << ": no hop back while down";
        }
    }
}

TEST(PlayerCutsTest, HitsAndKnockDownsFlashTheHitScreenByStrength) {
    PlayerWorld w;
    Player& p = *w.player;
    std::vector<float> flashes;
    p.onHitScreen.Add([&](float s) { flashes.push_back(s); });
    p.GetHit(30, 1, EMonster::RoomMonster_Seek);
    p.Fall2Pepsi(-1);
    // The hit of 30 against a full health of 100 flashes at 0.3, the knock-down at full strength,
    // in the order they happened.
    EXPECT_EQ(flashes, (std::vector<float>{0.3f, 1.f}));
}

TEST(PlayerCutsTest, ACutFlickerLeavesAWorkingFlashlight) {
    struct Case {
        const char* what;
        void (*cut)(PlayerWorld&);
    };
    const Case cases[] = {
        {"switched off", [](PlayerWorld& w) { w.player->TurnFlashLight(false, false); }},
        {"hiding",
         [](PlayerWorld& w) {
             // The half second lets time pass while hidden, with the flicker cut. Idle is then set
             // by hand, so that the later switch-on starts from a standing player.
             w.player->Hide(true, w.player->position());
             w.Seconds(0.5f);
             w.player->Hide(false);
             StateMachine& sm = *w.player->stateMachine;
             sm.ChangeState(*sm.idleState());
         }},
        {"revive",
         [](PlayerWorld& w) {
             // No frame runs between death and revival, so the flicker has to be stopped by these
             // calls themselves and cannot count on a frame spent dead.
             w.player->Ded(EMonster::RoomMonster_Seek);
             w.player->Revive();
         }},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        // A charge of 0.2 is used up within the 0.3 s below, so the cut falls in the middle of the
        // flicker. The ASSERT guards this: with the beam still lit there would be nothing to cut.
        FlashLight& fl = w.LightOn(0.2f);
        w.Seconds(0.3f);
        ASSERT_FALSE(fl.beamLight->enabled()) << c.what << ": flickering";
        c.cut(w);
        w.Seconds(0.8f);  // a flicker that was still due has run out
        EXPECT_FALSE(fl.isOn()) << c.what << ": an empty light ends switched off";

        // Charging and switching on again shows that the cut left nothing stuck. The beam must be
        // lit and the charge must fall from 20 to below 19.5 within the second, so both the light
        // and its drain have to restart.
        fl.Charge(20);
        p.TurnFlashLight(true, false);
        w.Seconds(1);
        EXPECT_TRUE(fl.isOn()) << c.what;
        EXPECT_TRUE(fl.beamLight->enabled()) << c.what << ": the beam is lit";
        EXPECT_LT(fl.battery(), 19.5f) << c.what << ": and drains";
    }
}

TEST(PlayerCutsTest, TheHeartbeatStartsAgainAfterARevive) {
    PlayerWorld w;
    Player& p = *w.player;
    p.HeartBeating(0.35f);
    w.Seconds(1);
    // Makes sure that the first heartbeat is really running before death stops it; otherwise the
    // restart below would prove little.
    ASSERT_GT(p.heartBeatGap(), 0.35f);
    p.Ded(EMonster::RoomMonster_Seek);
    p.Revive();
    w.Seconds(0.5f);
    p.HeartBeating(0.35f);
    w.Seconds(1);
    // The first two beats fit into the second (0.35 + 0.36 = 0.71 s) and bring the gap to 0.37. A
    // heartbeat that was set but never ran would stay at 0.35.
    EXPECT_GT(p.heartBeatGap(), 0.36f) << "the gap grows with each beat";
}

TEST(PlayerCutsTest, SpaceBehindSeesObstaclesBehindThePlayerOnly) {
    struct Case {
        const char* what;
        float dx;           // obstacle centre from the player, along its facing (0: none)
        const char* layer;  // the obstacle's layer
        bool free;
    };
    const Case cases[] = {
        {"nothing around", 0, "Obstacle", true},
        {"obstacle behind", -1.2f, "Obstacle", false},
        {"obstacle in front", 1.2f, "Obstacle", true},
        {"other layer behind", -1.2f, "Furniture", true},
        {"obstacle behind, out of reach", -4, "Obstacle", true},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        p.Look({-1, 0});  // facing left: behind is to the right
        PhysicsWorld& physics = *w.game->GetSystem<PhysicsWorld>();
        if (c.dx != 0) {
            GameObject* o = w.game->scene().CreateGameObject("crate");
            o->layer = physics.NameToLayer(c.layer);
            const Vector2 at = p.position() + p.def.rootPos;
            // The player faces left, so a distance along its facing is subtracted from x: -1.2
            // puts the crate 1.2 to the right, behind the player. Its near edge is then 1.2 - 0.25
            // = 0.95 away, within the reach of 1.5, while at -4 it is 3.75 away.
            o->transform().SetPosition({at.x - c.dx, at.y, 0});
            o->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        }
        // Lets the physics world take in the new collider before the cast.
        w.game.Frames(2);
        EXPECT_EQ(p.CheckAvailableSpaceBehind(1.5f), c.free) << c.what;
    }
}

}  // namespace
}  // namespace sh::test
