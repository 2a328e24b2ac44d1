/*
 * Drives a player in a running game world through hits, death, carrying, healing, scares, breath
 * and the flashlight, and checks the outcome. Each test builds its own PlayerWorld, and table
 * tests build one per case, so nothing carries over. A call such as GetHit changes health, record
 * and state at once, while animations, timers and the log need game time, so many checks come both
 * before and after w.Seconds. Health, the held item and the light are compared on the player and
 * also in thisStatus(), the record that a continued run uses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "core/GameCore.h"
#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UserData.h"
#include "platform/AnimationState.h"
#include "platform/Files.h"
#include "platform/Light2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SpriteRenderer.h"
#include "player/FlashLight.h"
#include "player/InputManager.h"
#include "rooms/Room.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"

namespace sh::test {
namespace {

TEST(PlayerTest, StartsInRoomZeroIdleWithInputReleased) {
    PlayerWorld w;
    // The pointers are asserted because the lines after them dereference them; a failed EXPECT
    // would go on and crash.
    ASSERT_NE(w.player, nullptr);
    StateMachine* sm = w.player->stateMachine.get();
    ASSERT_NE(sm, nullptr);
    EXPECT_TRUE(sm->Is(sm->idleState()));
    EXPECT_FALSE(w.player->inputFrozen());
    EXPECT_TRUE(w.player->scanning());
    EXPECT_EQ(w.player->currentHealth(), 100);
}

TEST(PlayerTest, FacingAndLookDirectionFollowTheInput) {
    struct Case {
        const char* what;
        bool look;
        Vector2 dir;
        Vector2 lookDir;
        AxisDir axis;
    };
    // The look direction changes only when the components do not cancel out; a zero component faces +.
    const Case cases[] = {
        {"move up-left", false, {-0.6f, 0.6f}, {1, 0}, {-1, 1}},
        {"move down-right", false, {0.6f, -0.6f}, {1, 0}, {1, -1}},
        {"move left", false, {-1, 0}, {-1, 0}, {-1, 1}},
        {"look nowhere", true, {0, 0}, {0, 0}, {1, 1}},
        {"look down-left", true, {-0.7f, -0.7f}, {-0.7f, -0.7f}, {-1, -1}},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        // Every case starts out looking right, so a look direction that was kept shows as (1, 0).
        // Moving by (-0.6, 0.6) keeps it, since the parts add up to 0, though the facing still
        // turns to (-1, 1). Look with (0, 0) does replace it.
        p.Look({1, 0});
        if (c.look)
            p.Look(c.dir);
        else
            p.Move(c.dir);
        EXPECT_EQ(p.lookDir(), c.lookDir) << c.what;
        EXPECT_EQ(p.axisDir(), c.axis) << c.what;
    }
}

TEST(PlayerTest, WalkingIsSlowerUpTheFloorAndStaysInsideTheRoom) {
    PlayerWorld w;
    Player& p = *w.player;
    p.Move({1, 0});
    // Move sets the velocity at once, so both speeds can be read without a frame in between.
    const float across = p.vel().x;
    p.Move({0, 1});
    // 1 - cos(60 degrees) = 0.5 of the horizontal speed.
    EXPECT_NEAR(p.vel().y, across * 0.5f, 1e-4f);
    EXPECT_EQ(p.vel().x, 0);

    // Pushing left for long ends at the room's left edge at the player's depth.
    w.game.KeyDown(SDL_SCANCODE_A);
    // Long enough to reach the edge from the start position; from there on the key still pushes,
    // and the room's limit has to hold the player.
    w.game.Frames(3);
    w.game.Frames(240);
    w.game.KeyUp(SDL_SCANCODE_A);
    Room* room = p.currentRoom().get();
    ASSERT_NE(room, nullptr);
    // The limits depend on the depth, so they are asked for at the player's own y after the walk
    // rather than at a fixed one.
    auto [lo, hi] = room->limitX(p.position().y);
    EXPECT_NEAR(p.position().x, lo, 0.1f);
    EXPECT_EQ(p.axisDir().x, -1);
    EXPECT_LT(p.graphic->transform().localScale().x, 0);  // the visual faces left
}

// Three situations in which a hit must leave health, state and listeners untouched. Each case sets
// one of them, so a single missing check is named by its case.
TEST(PlayerTest, HitsAreIgnoredWhileHiddenGoingThroughADoorOrDown) {
    struct Case {
        const char* what;
        bool hidden, door, pepsi;
    };
    const Case cases[] = {{"hidden", true, false, false},
                          {"going through a door", false, true, false},
                          {"down", false, false, true}};
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        p.Hide(c.hidden);
        if (c.pepsi) p.Pepsi();
        if (c.door) p.GoingThroughDoor(true);
        int events = 0;
        p.onHealthChanged.Add([&](float, float) { ++events; });
        // GetHit returns true when the hit kills, not when it lands: a hit of 30 that takes health
        // also returns false. The health, the event count and the state below are what show that
        // this one was ignored.
        EXPECT_FALSE(p.GetHit(40, 1, EMonster::RoomMonster_Seek)) << c.what;
        EXPECT_EQ(p.currentHealth(), 100) << c.what;
        EXPECT_EQ(events, 0) << c.what;
        StateMachine& sm = *p.stateMachine;
        EXPECT_FALSE(sm.Is(sm.getHitState())) << c.what;
    }
}

TEST(PlayerTest, AHitShowsTheHitAndReturnsToIdle) {
    PlayerWorld w;
    Player& p = *w.player;
    std::vector<std::pair<float, float>> events;
    // Listeners get the change first and the resulting health second, so a hit of 30 from 100
    // arrives as (-30, 70).
    p.onHealthChanged.Add([&](float a, float c) { events.push_back({a, c}); });
    EXPECT_FALSE(p.GetHit(30, 1, EMonster::RoomMonster_Seek));
    EXPECT_EQ(p.currentHealth(), 70);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::pair<float, float>{-30, 70}));
    EXPECT_EQ(p.thisStatus()->health, 70);  // kept in the record, so a continue keeps the hit
    StateMachine& sm = *p.stateMachine;
    EXPECT_TRUE(sm.Is(sm.getHitState()));
    w.Seconds(1.5f);
    EXPECT_TRUE(sm.Is(sm.idleState()));
}

TEST(PlayerTest, WhileAHitStunsItTheKeysTurnTheCharacterButDoNotWalkIt) {
    // Hurt for the way it faces (the watching eyes), the character must be able to turn away while the
    // blows keep it stunned; the keys push fully, as a walk would.
    struct Case {
        const char* what;
        int facingBefore;
        std::vector<SDL_Scancode> keys;
        // Up alone has no sideways part, and during a stun that keeps the facing. This differs
        // from Move, where a zero component faces +.
        int facingAfter;
    };
    const Case cases[] = {
        {"left turns it left", 1, {SDL_SCANCODE_A}, -1},
        {"up and left turns it left", 1, {SDL_SCANCODE_A, SDL_SCANCODE_W}, -1},
        {"right turns it back right", -1, {SDL_SCANCODE_D}, 1},
        {"up alone leaves it facing left", -1, {SDL_SCANCODE_W}, -1},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        p.Look({static_cast<float>(c.facingBefore), 0});
        // Taken before the hit, so a push from the blow would count as movement too. A stunned
        // player has to stay within 0.01 of this spot.
        const Vector2 at = p.position();
        EXPECT_FALSE(p.GetHit(10, 1, EMonster::RoomMonster_Eyes)) << c.what;
        for (SDL_Scancode k : c.keys) w.game.KeyDown(k);
        // Short enough for the stun to last, which the state check confirms; after it the keys
        // would start a walk and the position check would no longer fit.
        w.Seconds(0.1f);
        StateMachine& sm = *p.stateMachine;
        EXPECT_TRUE(sm.Is(sm.getHitState())) << c.what;
        EXPECT_EQ(p.axisDir().x, c.facingAfter) << c.what;
        EXPECT_LT(Vector2::Distance(p.position(), at), 0.01f) << c.what;
        for (SDL_Scancode k : c.keys) w.game.KeyUp(k);
    }
}

TEST(PlayerTest, AKillingHitEndsTheRunCountsTheDeathAndLogsIt) {
    PlayerWorld w;
    Player& p = *w.player;
    // A saved run has to exist first, or its absence after the death would prove nothing. The wait
    // gives the save time to be there before the ASSERT looks for it.
    w.gp->SaveStatus();
    w.Seconds(0.2f);
    ASSERT_TRUE(SaveLoadSystem::HasKey(*w.game, GamePlay::kStatusKey));
    auto user = GameManager::instance(*w.game)->userData();
    const int deaths = user->dedCount;

    // The one hit here that returns true: 100 damage uses up the full health. Another hit on the
    // body returns false, so one death is not reported twice.
    EXPECT_TRUE(p.GetHit(100, 1, EMonster::RoomMonster_Halt));
    w.Seconds(0.2f);
    EXPECT_EQ(p.currentHealth(), 0);
    EXPECT_TRUE(p.pepsi());
    EXPECT_FALSE(SaveLoadSystem::HasKey(*w.game, GamePlay::kStatusKey));
    EXPECT_EQ(user->dedCount, deaths + 1);
    EXPECT_EQ(p.lastKiller(), EMonster::RoomMonster_Halt);
    // Death leaves the state machine without a state, so code that reads currentState() must
    // expect null.
    EXPECT_EQ(p.stateMachine->currentState(), nullptr);
    EXPECT_TRUE(p.inputFrozen());
    EXPECT_TRUE(p.bloodPuddle->activeSelf());

    // Dead, the body no longer moves: no input reaches it and physics keeps the zero velocity.
    const Vector2 at = p.position();
    w.game.HoldKey(SDL_SCANCODE_D, 30);
    EXPECT_EQ(p.position(), at);
    EXPECT_EQ(p.gameObject().GetComponent<Rigidbody2D>()->velocity, (Vector2{0, 0}));
    EXPECT_FALSE(p.GetHit(10, 1, EMonster::RoomMonster_Halt));

    // The log is read from its file, so the death's events get this extra time to be written there
    // before it is opened.
    w.Seconds(4.2f);
    auto file = Files::ReadAll(FirebaseManager::Of(*w.game)->path());
    ASSERT_TRUE(file.has_value());
    const std::string& text = *file;
    const std::string room = p.currentRoom()->gameObject().name;
    EXPECT_NE(text.find(R"("event":"player_die")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("causedby":"RoomMonster_Halt")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("roomName":")" + room + "\""), std::string::npos) << text;
    // The death event holds the room object's name as it is, while the level event is built from
    // the name after RemoveCloneText, so the two texts can differ for the same room.
    EXPECT_NE(text.find(R"("event":"reachlevel_)" + GameCore::RemoveCloneText(room) + "\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("event":"killedby_RoomMonster_Halt")"), std::string::npos) << text;
}

// A pickup is refused when the hands are full and the new item needs them too: a lockpick keeps a
// key out. Coins and vitamins need no hands, so they are taken and the held item stays. Carrying a
// painting slows the walk to 0.9.
TEST(PlayerTest, CarryRules) {
    struct Case {
        const char* what;
        EPickable held, picked;
        bool taken;
        EPickable heldAfter;
        float speedRatio;
    };
    const Case cases[] = {
        {"coin while carrying a painting", EPickable::Painting_Circle, EPickable::Coin, true,
         EPickable::Painting_Circle, 0.9f},
        {"key while holding a lockpick", EPickable::Lockpick, EPickable::Key, false, EPickable::Lockpick, 1},
        {"painting with empty hands", EPickable::Null, EPickable::Painting_Square, true,
         EPickable::Painting_Square, 0.9f},
        {"vitamin while holding a key", EPickable::Key, EPickable::Vitamin_Bottle, true, EPickable::Key, 1},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        Player& p = *w.player;
        // Null means that the player starts with empty hands; otherwise the first item is really
        // picked up, so that record, speed and anchor are those of a true carry.
        if (c.held != EPickable::Null) {
            ASSERT_TRUE(w.Pick(c.held)) << c.what;
        }
        PickableItem* item = w.Item(c.picked);
        ASSERT_NE(item, nullptr) << c.what;
        EXPECT_EQ(p.PickItem(*item, 2), c.taken) << c.what;
        // Gives the pickup time to finish before the item's parent is compared.
        w.Seconds(0.4f);
        ASSERT_NE(p.currentHoldItem().get(), nullptr) << c.what;
        EXPECT_EQ(p.currentHoldItem()->itemType, c.heldAfter) << c.what;
        EXPECT_EQ(p.thisStatus()->currentItem, c.heldAfter) << c.what;
        EXPECT_FLOAT_EQ(p.movementRatio(), c.speedRatio) << c.what;
        // Hand items hang on the hand and the others on the carry anchor, so a new item type also
        // has to be sorted by IsHandItem.
        Transform* anchor = IsHandItem(c.heldAfter) ? &p.hand->transform() : &p.carryAnchor->transform();
        EXPECT_EQ(p.currentHoldItem()->transform().parent(), anchor) << c.what;
    }
}

TEST(PlayerTest, ACoinIsCountedAndGivingAwayEmptiesTheHands) {
    PlayerWorld w;
    Player& p = *w.player;
    const int before = w.gp->gameStatus()->coinCollected;
    ASSERT_TRUE(w.Pick(EPickable::Coin, 3));
    EXPECT_EQ(w.gp->gameStatus()->coinCollected, before + 3);
    // A coin goes into the run's count and leaves the hands empty, which is why the painting after
    // it can be taken.
    EXPECT_EQ(p.currentHoldItem().get(), nullptr);

    ASSERT_TRUE(w.Pick(EPickable::Painting_Hexa));
    EXPECT_EQ(p.stateMachine->idleState()->moveAnim, "idle_pickup");
    // Using an item hands it over: it is returned without a parent, the record is cleared, and
    // speed and idle animation go back to normal. With nothing held the result is null, so callers
    // have to check it.
    PickableItem* given = p.UseItem();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->itemType, EPickable::Painting_Hexa);
    EXPECT_EQ(given->transform().parent(), nullptr);
    EXPECT_EQ(p.thisStatus()->currentItem, EPickable::Null);
    EXPECT_EQ(p.movementRatio(), 1);
    EXPECT_EQ(p.stateMachine->idleState()->moveAnim, "idle");
    EXPECT_EQ(p.UseItem(), nullptr);
}

TEST(PlayerTest, HealingIsCappedAndReportsTheAmount) {
    PlayerWorld w;
    Player& p = *w.player;
    p.GetHit(10, 1, EMonster::Spider);
    std::vector<std::pair<float, float>> events;
    // Added after the hit, so the list holds just the healing.
    p.onHealthChanged.Add([&](float a, float c) { events.push_back({a, c}); });
    p.Heal(30);
    EXPECT_EQ(p.currentHealth(), 100);
    ASSERT_EQ(events.size(), 1u);
    // Health goes from 90 to 100, yet the event reports the 30 that were asked for, not the 10
    // that were gained. A listener that needs the real gain cannot take it from the first number.
    EXPECT_EQ(events[0], (std::pair<float, float>{30, 100}));
    EXPECT_EQ(p.thisStatus()->health, 100);
    EXPECT_TRUE(p.isFullHealth());
}

TEST(PlayerTest, APickedFlashlightChargesUpToTheCapAndSwitchesOn) {
    PlayerWorld w;
    Player& p = *w.player;
    FlashLight& fl = *p.flashLight;
    EXPECT_FALSE(fl.isOn());
    // Charging to 80 beforehand brings the battery close to its cap of 90, so the pickup tests the
    // cap and not just the added charge.
    fl.Charge(80);
    ASSERT_TRUE(w.Pick(EPickable::Flash_Light));
    EXPECT_TRUE(fl.isOn());
    EXPECT_TRUE(fl.gameObject().activeSelf());
    EXPECT_NEAR(fl.battery(), 90, 0.5f);  // capped, minus what the light used since
    EXPECT_EQ(p.thisStatus()->flashLightOn, true);
    EXPECT_EQ(p.stateMachine->idleState()->moveAnim, "idle_light");

    // Turning it on again changes nothing; switched off it does not drain.
    p.TurnFlashLight(true, false);
    p.TurnFlashLight(false, false);
    // Read after the switch-off, so the exact comparison a second later shows that the drain has
    // stopped.
    const float left = fl.battery();
    w.Seconds(1);
    EXPECT_EQ(fl.battery(), left);
    EXPECT_EQ(p.stateMachine->idleState()->moveAnim, "idle");
}

TEST(PlayerTest, AnEmptyBatteryFlickersAndSwitchesOff) {
    PlayerWorld w;
    Player& p = *w.player;
    // A charge of 0.5 is gone after about half a second, so 0.55 s catches the flicker just after
    // it starts: battery 0, beam dark, switch still on. After another 0.5 s the flicker is over
    // and the light has switched itself off, in the record as well.
    FlashLight& fl = w.LightOn(0.5f);
    w.Seconds(0.55f);
    EXPECT_EQ(fl.battery(), 0);
    EXPECT_FALSE(fl.beamLight->enabled());  // dark while it flickers
    EXPECT_TRUE(fl.isOn());
    w.Seconds(0.5f);
    EXPECT_FALSE(fl.isOn());
    EXPECT_FALSE(fl.gameObject().activeSelf());
    EXPECT_FALSE(p.thisStatus()->flashLightOn);
    EXPECT_EQ(p.thisStatus()->flashLightBattety, 0);
}

// The lamp, its beam and its battery bar hang where the hand is while standing: knocked down or dead, the
// player lies on the floor and they are out of sight; revived, the light he had on is on again.
TEST(PlayerTest, TheFlashlightIsOutOfSightWhileThePlayerIsDown) {
    struct Case {
        const char* what;
        void (*down)(Player&);
    };
    const Case cases[] = {
        {"knocked down", [](Player& p) { p.Fall2Pepsi(1); }},
        {"killed", [](Player& p) { p.GetHit(100, 1, EMonster::RoomMonster_Figure); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWorld w;
        Player& p = *w.player;
        FlashLight& fl = w.LightOn(60);
        w.Seconds(0.2f);
        ASSERT_TRUE(fl.beamLight->isActiveAndEnabled());
        c.down(p);
        w.Seconds(0.5f);
        EXPECT_FALSE(fl.beamLight->isActiveAndEnabled());
        EXPECT_FALSE(fl.baterySR->isActiveAndEnabled());
        EXPECT_FALSE(fl.flashLightSR->isActiveAndEnabled());
        EXPECT_TRUE(fl.isOn());  // only out of sight: the switch keeps
        // Out of sight also means that no charge is used: the battery is the same a second later,
        // although the switch is still on.
        const float left = fl.battery();
        w.Seconds(1);
        EXPECT_EQ(fl.battery(), left);

        // Reviving has to bring the light back by itself; the test does not switch it on again.
        p.Revive();
        w.Seconds(0.2f);
        EXPECT_TRUE(fl.beamLight->isActiveAndEnabled());
        EXPECT_TRUE(fl.baterySR->isActiveAndEnabled());
    }
}

TEST(PlayerTest, ScaresReturnToIdleAndAreRefusedWhileBusy) {
    PlayerWorld w;
    Player& p = *w.player;
    StateMachine& sm = *p.stateMachine;
    p.GetScared(-1, 0.1f, false);
    EXPECT_TRUE(sm.Is(sm.scaredState()));
    EXPECT_EQ(p.axisDir().x, -1);
    // With a delay of 0.1 the scare is still on after 0.25 s and over after 0.35 s, so the two
    // checks bracket its end.
    w.Seconds(0.25f);
    EXPECT_TRUE(sm.Is(sm.scaredState()));
    w.Seconds(0.1f);
    EXPECT_TRUE(sm.Is(sm.idleState()));

    // With the hop back, the player lands one unit behind its new facing.
    const Vector2 from = p.position();
    // Facing right, the hop goes to the left, so x falls by 1. The delay is 0 here, so 0.3 s cover
    // the whole scare.
    p.GetScared(1, 0, true);
    w.Seconds(0.3f);
    EXPECT_NEAR(p.position().x, from.x - 1, 0.05f);
    EXPECT_TRUE(sm.Is(sm.idleState()));

    // A hidden player refuses the scare altogether: neither the counter nor the state changes.
    const int scares = p.scaredCount();
    p.Hide(true);
    p.GetScared(1, 0, false);
    EXPECT_EQ(p.scaredCount(), scares);
    EXPECT_FALSE(sm.Is(sm.scaredState()));
}

// Code may ask for the current state again at no cost. The same track at the same time shows that
// the animation was not restarted; the half second beforehand moves it off its start, where a
// restart could not be told apart.
TEST(PlayerTest, ChangingToTheCurrentStateKeepsItsAnimationRunning) {
    PlayerWorld w;
    StateMachine& sm = *w.player->stateMachine;
    w.Seconds(0.5f);
    TrackEntry* track = sm.skeleton->state().current().get();
    ASSERT_NE(track, nullptr);
    const float t = track->trackTime;
    sm.ChangeState(*sm.idleState());
    EXPECT_EQ(sm.skeleton->state().current().get(), track);
    EXPECT_EQ(track->trackTime, t);
}

TEST(PlayerTest, FootstepsSoundForStepEventsOfAnyState) {
    PlayerWorld w;
    StateMachine& sm = *w.player->stateMachine;
    int steps = 0;
    // Adds one for each animation event named step and zero for any other name.
    sm.AddHandleEvent([&](const std::string& n) { steps += n == "step"; });
    w.player->GoingThroughDoor(true);  // idle, and the door walk's running plays
    sm.PlayAnim("run_1", true, 1.2f);
    w.Seconds(1.5f);
    EXPECT_GT(steps, 0);
}

TEST(PlayerTest, OutOfBreathUntilTheLungsRefill) {
    PlayerWorld w;
    Player& p = *w.player;
    p.Suffocated();
    EXPECT_FALSE(p.LungHealthy());
    EXPECT_TRUE(p.lungIcon->activeSelf());
    EXPECT_GT(p.heartBeatGap(), 0);  // the heartbeat runs
    // Brackets the refill: still out of breath after 9.5 s, healthy again after 10.1 s, with the
    // icon going away too.
    w.Seconds(9.5f);
    EXPECT_FALSE(p.LungHealthy());
    w.Seconds(0.6f);
    EXPECT_TRUE(p.LungHealthy());
    EXPECT_FALSE(p.lungIcon->activeSelf());
    // Beats from a 0.35 s gap, each 0.01 s longer, until the gap reaches 0.6 s: about 12.5 s in all.
    EXPECT_GT(p.heartBeatGap(), 0);
    // This makes 13.6 s since the start, past the 12.5 s that the beats last. A gap of 0 means
    // that the heartbeat has stopped.
    w.Seconds(3.5f);
    EXPECT_EQ(p.heartBeatGap(), 0);
}

}  // namespace
}  // namespace sh::test

namespace sh::test {
namespace {

// Winning stops the player as death does, with no current state and frozen input, but it is not a
// death: the count stays, the saved run is kept and pepsi() is false. So a missing state alone
// does not mean that the player is down.
TEST(PlayerTest, WalkingOutOfTheFinalDoorStopsPlayWithoutADeath) {
    PlayerWorld w;
    w.gp->SaveStatus();
    w.Seconds(0.2f);
    auto user = GameManager::instance(*w.game)->userData();
    const int deaths = user->dedCount;
    w.gp->Victory();
    w.Seconds(0.2f);
    EXPECT_EQ(user->dedCount, deaths);
    EXPECT_TRUE(SaveLoadSystem::HasKey(*w.game, GamePlay::kStatusKey));
    EXPECT_EQ(w.player->stateMachine->currentState(), nullptr);
    EXPECT_TRUE(w.player->inputFrozen());
    EXPECT_FALSE(w.player->pepsi());
}

}  // namespace
}  // namespace sh::test

namespace sh::test {
namespace {

TEST(PlayerTest, TheFlashlightKeySwitchesTheLightOnlyWithBattery) {
    PlayerWorld w;
    // No spare flashlight in the wallet and no ad to watch: an empty battery stays empty.
    GameManager::instance(*w.game)->userData()->AddFlashLight(-1, false);
    w.game.Find<BridgeController>()->ignoreAds = false;
    FlashLight& fl = *w.player->flashLight;
    // A full press takes two frames, one with the key down and one with it up again, so that the
    // next KeyDown counts as a new press.
    w.game.KeyDown(SDL_SCANCODE_F);
    w.game.Frames(1);
    w.game.KeyUp(SDL_SCANCODE_F);
    w.game.Frames(1);
    EXPECT_FALSE(fl.isOn());  // empty at the start of a life
    fl.Charge(20);
    // With charge in the battery each press flips the light, on at the first and off at the
    // second, and the record follows each time.
    for (bool expectOn : {true, false}) {
        w.game.KeyDown(SDL_SCANCODE_F);
        w.game.Frames(1);
        w.game.KeyUp(SDL_SCANCODE_F);
        w.game.Frames(1);
        EXPECT_EQ(fl.isOn(), expectOn);
        EXPECT_EQ(w.player->thisStatus()->flashLightOn, expectOn);
    }
}

}  // namespace
}  // namespace sh::test
