// The lurker on the shipped game: it strikes a player who keeps the back turned to its screech and is
// caught by one who turns within the warning; a back to the wall or a hiding place keeps it away; two
// strikes kill and the death screen names it; its record is the room's own and it lurks again after a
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
    Screech* SetLoose() { return SetLooseInRoom<Screech>(EMonster::RoomMonster_Creech); }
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
};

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
