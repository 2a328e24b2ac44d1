// The lurker on the shipped game: it strikes a player who keeps the back turned to its screech and is
// caught by one who turns within the warning; a back to the wall or a hiding place keeps it away; its wait
// starts over when an open back appears, and it comes in attackDist behind; each catch during the lurk uses
// one of its tries and the last sends it away unseen; hiding or leaving the room sends it back to waiting;
// two strikes kill and the death screen names it; its record is the room's own and it lurks again after a
// continued run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Screech.h"
#include "platform/GameObject.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class ScreechTest : public PlayingGameTest {
protected:
    ScreechTest() : PlayingGameTest(3, PlayBy::Key) {}
    // The lurker of the player's room: a run continued after leaving a room may hold another one in the room
    // before, or this room's own one rebuilt from its saved record.
    Screech* SetLoose() {
        SetLooseInRoom<Screech>(EMonster::RoomMonster_Creech);
        for (const auto& m : room().monsters())
            if (auto* s = dynamic_cast<Screech*>(m.get())) return s;
        return nullptr;
    }
    // Runs until the lurker screeches, at most `limit` seconds; false if it never did.
    bool UntilWarned(Screech& s, float limit) {
        const MonsterStateMachine& sm = *s.stateMachine;
        return Until([&] { return sm.Is(sm.attackState.get()); }, limit);
    }
    // A tap of the stick turns the character round (and moves it a hair).
    void TurnRound() { game.HoldKey(player().axisDir().x > 0 ? SDL_SCANCODE_A : SDL_SCANCODE_D, 3); }
    // To the left end of the floor, then facing right: the back against the wall.
    void BackToTheLeftWall() {
        game.HoldKey(SDL_SCANCODE_A, 360);
        game.HoldKey(SDL_SCANCODE_D, 3);
        ASSERT_EQ(player().axisDir().x, 1);
    }
    static bool Hiding(const Screech& s) { return s.stateMachine->Is(s.stateMachine->hidingState.get()); }
    static bool Lurking(const Screech& s) { return s.stateMachine->Is(s.stateMachine->chaseState.get()); }
    static bool Caught(const Screech& s) { return s.stateMachine->Is(s.stateMachine->idleState.get()); }
    static bool Seen(const Screech& s) { return s.graphic()->activeSelf(); }
    static ChaseState_Screech& Lurk(const Screech& s) {
        return static_cast<ChaseState_Screech&>(*s.stateMachine->chaseState);
    }
    // Walks the player through the exit door into the next room, as the door would.
    void LeaveTheRoom() {
        Room& from = room();
        gp().CheckNextRoomSpawned(from.roomId());
        Room* to = gp().GetRoom(from.roomId() + 1);
        ASSERT_NE(to, nullptr);
        player().ExitCurrentRoom(*to, from.rightDoorBehindAnchor(), to->leftDoorBehindAnchor(),
                                 to->leftDoorFrontAnchor());
        ASSERT_TRUE(Until([&] { return player().currentRoom().get() == to; }, 5));
    }
};

TEST_F(ScreechTest, FaceToFaceWantsBothToLookAtEachOther) {
    struct Case {
        const char* name;
        float side;       // where the monster stands: -1 left of the player, +1 right
        int looks;        // the monster's facing
        bool playerLeft;  // the player faces left
        bool f2f;
    };
    const Case cases[] = {
        {"left of the player, both look at each other", -1, 1, true, true},
        {"right of the player, both look at each other", 1, -1, false, true},
        {"behind the player's back, looking at it", -1, 1, false, false},
        {"in front of the player, looking away", -1, -1, true, false},
        {"looking the same way as the player", 1, 1, true, false},
        {"right of the player, the player facing it, it looking away", 1, 1, false, false},
    };
    Screech* s = SetLoose();
    ASSERT_NE(s, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((player().axisDir().x < 0) != c.playerLeft) TurnRound();
        ASSERT_EQ(player().axisDir().x < 0, c.playerLeft);
        const Vector2 p = player().position();
        s->SetPos({p.x + c.side * 2, p.y});
        s->Look(c.looks);
        EXPECT_EQ(FaceToFace(*s, player()), c.f2f);
    }
}

TEST_F(ScreechTest, ItsWaitStartsOverWhenAnOpenBackAppearsAndItComesInAttackDistBehind) {
    struct Case {
        const char* name;
        bool wallFirst;  // the back against the wall for longer than the whole wait
    };
    for (const Case c : {Case{"an open back from the start", false}, Case{"the back to the wall at first", true}}) {
        SCOPED_TRACE(c.name);
        Replay();
        if (c.wallFirst) {
            ASSERT_NO_FATAL_FAILURE(BackToTheLeftWall());
        }
        Screech* s = SetLoose();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(Hiding(*s));
        if (c.wallFirst) {
            Seconds(6);
            EXPECT_TRUE(Hiding(*s)) << "the wait ran out, but it comes only with space behind";
            game.HoldKey(SDL_SCANCODE_D, 40);
            ASSERT_TRUE(SpaceBehind(player(), *s));
        }
        int frames = 0;
        ASSERT_TRUE(Until([&] { return Lurking(*s) || (++frames, false); }, 6));
        const float waited = static_cast<float>(frames) / 60;
        // The walk off the wall opened the back somewhere in its last two thirds of a second.
        EXPECT_GE(waited, c.wallFirst ? 4.f - 0.7f : 4.f) << "a full wait once the back is open";
        EXPECT_LE(waited, 5.1f);
        EXPECT_FALSE(Seen(*s));
        const Vector2 p = player().position(), m = s->position();
        EXPECT_NEAR(m.x, p.x - static_cast<float>(player().axisDir().x) * s->monsterData.attackDist, 1e-3f);
        EXPECT_NEAR(m.y, p.y, 1e-3f);
        EXPECT_EQ(s->facing(), p.x > m.x ? 1 : -1) << "looking at the player's back";
        // It moves with the player, keeping its distance.
        game.HoldKey(SDL_SCANCODE_D, 20);
        ASSERT_TRUE(Lurking(*s));
        EXPECT_NEAR(s->position().x,
                    player().position().x - static_cast<float>(player().axisDir().x) * s->monsterData.attackDist,
                    0.1f);
    }
}

TEST_F(ScreechTest, EachCatchInTheLurkUsesATryAndTheLastSendsItAwayUnseen) {
    Screech* s = SetLoose();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(Until([&] { return Lurking(*s); }, 6));
    const int tries = Lurk(*s).chaseTime;
    ASSERT_GE(tries, 2);
    ASSERT_LE(tries, 4);
    int shown = 0;
    for (int catchNo = 1; catchNo <= tries; ++catchNo) {
        SCOPED_TRACE(catchNo);
        ASSERT_TRUE(Lurking(*s));
        TurnRound();
        if (catchNo < tries) {
            ASSERT_TRUE(Caught(*s)) << "caught, it shows itself";
            EXPECT_TRUE(Seen(*s));
            ++shown;
            // A moment later it is back behind the player, unseen.
            ASSERT_TRUE(Until([&] { return Lurking(*s); }, 0.5f));
            EXPECT_FALSE(Seen(*s));
            EXPECT_EQ(Lurk(*s).chaseTime, tries - catchNo);
        } else {
            EXPECT_TRUE(Hiding(*s)) << "the last catch: it withdraws";
            EXPECT_FALSE(Seen(*s)) << "without showing itself";
        }
    }
    EXPECT_EQ(shown, tries - 1);
    EXPECT_EQ(player().currentHealth(), 100);
}

TEST_F(ScreechTest, HidingOrLeavingSendsItBackToWaiting) {
    struct Case {
        const char* name;
        bool leave;         // through the exit door; else into a hiding place
        bool duringWarning; // after the screech; else while it lurks
    };
    const Case cases[] = {
        {"hides while it lurks", false, false},
        {"leaves while it lurks", true, false},
        {"hides during the warning", false, true},
        {"leaves during the warning", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that left goes on in the next room: each starts near its room's exit, the back open.
        Replay();
        const float door = room().rightDoorFrontAnchor().x;
        game.KeyDown(SDL_SCANCODE_D);
        ASSERT_TRUE(Until([&] { return player().position().x > door - 3; }, 8));
        game.KeyUp(SDL_SCANCODE_D);
        game.Frames(1);
        Screech* s = SetLoose();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(c.duringWarning ? UntilWarned(*s, 12) : Until([&] { return Lurking(*s); }, 6));
        const float before = player().currentHealth();
        if (c.leave)
            ASSERT_NO_FATAL_FAILURE(LeaveTheRoom());
        else
            player().Hide(true);
        if (!c.duringWarning) {
            game.Frames(1);
            EXPECT_TRUE(Hiding(*s)) << "at once";
        } else {
            // The warning runs on: the blow still falls, on nobody, and then it waits again.
            EXPECT_TRUE(Until([&] { return Hiding(*s); }, 3));
        }
        EXPECT_FALSE(Seen(*s));
        Seconds(8);
        EXPECT_TRUE(Hiding(*s)) << "no approach while the player is away";
        EXPECT_EQ(player().currentHealth(), before);
    }
}

TEST_F(ScreechTest, TurningToItsScreechInTimeIsTheOnlyDefenceInTheOpen) {
    struct Case {
        const char* name;
        float turnAfter;  // seconds after the screech; below 0: never turns
        bool hit;
    };
    const Case cases[] = {
        {"keeps the back turned", -1, true},
        {"turns at once", 0.2f, false},
        {"turns late in the warning", 1.7f, false},
        {"turns after the strike", 2.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        Screech* s = SetLoose();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(UntilWarned(*s, 12)) << "an open back draws it in within seconds";
        EXPECT_FALSE(s->graphic()->activeSelf()) << "unseen while it screeches";
        const float before = player().currentHealth();
        const int turnAt = c.turnAfter < 0 ? -1 : static_cast<int>(std::lround(c.turnAfter * 60));
        bool seen = false;
        for (int frame = 0; frame < 190; ++frame) {
            if (frame == turnAt) TurnRound();
            game.Frames(1);
            if (!seen && s->graphic()->activeSelf())
                Snap(std::string("screech_") + (c.hit ? "strikes" : "caught"));
            seen = seen || s->graphic()->activeSelf();
        }
        EXPECT_EQ(player().currentHealth() < before, c.hit);
        EXPECT_TRUE(seen) << "caught or striking, it shows itself";
        MonsterStateMachine& sm = *s->stateMachine;
        EXPECT_TRUE(sm.Is(sm.hidingState.get()) || sm.Is(sm.chaseState.get())) << "and goes back to lurking";
    }
}

TEST_F(ScreechTest, ABackToTheWallOrAHidingPlaceKeepsItAway) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "back to the wall");
        Replay();
        if (hide)
            player().Hide(true);
        else
            ASSERT_NO_FATAL_FAILURE(BackToTheLeftWall());
        Screech* s = SetLoose();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(UntilWarned(*s, 15));
        EXPECT_EQ(player().currentHealth(), 100);
        if (hide) continue;
        // A step away from the wall opens the back: it comes after all.
        game.HoldKey(SDL_SCANCODE_D, 40);
        EXPECT_TRUE(UntilWarned(*s, 12));
    }
}

TEST_F(ScreechTest, TwoStrikesKillAndTheDeathScreenNamesIt) {
    Screech* s = SetLoose();
    ASSERT_NE(s, nullptr);
    for (int strike = 0; strike < 2 && player().lastKiller() == EMonster::None; ++strike) {
        ASSERT_TRUE(UntilWarned(*s, 12));
        Seconds(2.6f);
    }
    ASSERT_EQ(player().lastKiller(), EMonster::RoomMonster_Creech);
    ExpectDeathScreenOf(EMonster::RoomMonster_Creech);
}

TEST_F(ScreechTest, ItsRecordIsTheRoomsOwnAndItLurksAgainInAContinuedRun) {
    Screech* s = SetLoose();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(UntilWarned(*s, 12));
    const auto record = s->status;
    ASSERT_TRUE(Keeps(room(), record)) << "the very record, not a copy";
    EXPECT_EQ(record->monsterType, EMonster::RoomMonster_Creech);
    EXPECT_EQ(record->currentState, EMonsterState::appear) << "it writes nothing beyond its making";
    const std::size_t records = room().status()->monsterStatuses.size();
    const int roomId = ContinueTheRun();
    Screech* back = game.Find<Screech>();
    ASSERT_NE(back, nullptr) << "rebuilt from the saved record";
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    const auto& restored = back->currentRoom->status()->monsterStatuses;
    EXPECT_EQ(RecordsOf(*back->currentRoom, EMonster::RoomMonster_Creech), 1)
        << "and not spawned a second time";
    back->currentRoom->CreateRoomMonster();
    EXPECT_EQ(restored.size(), records);
    EXPECT_TRUE(UntilWarned(*back, 12)) << "it lurks as before";
}

}  // namespace
}  // namespace sh::test
