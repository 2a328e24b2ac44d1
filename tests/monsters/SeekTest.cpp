// The seeker on the shipped game: it follows through doors either way as far as its rooms go and lets go
// only a player who gets beyond them, waits while the player hides, names itself on the death screen, and
// its record rises again with a continued run but stays out of every room's books once it has changed rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/BackgroundMusic.h"
#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Seek.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class SeekTest : public PlayingGameTest {
protected:
    // Each case starts in the hall where the run's seeker rises, with the rooms on either side of it.
    void SetUp() override {
        PlayingGameTest::SetUp();
        ToTheSeekersHall();
    }
    void ToTheSeekersHall() {
        ASSERT_NE(MoveRunToFirstRoomOf(gp(), EMonster::RoomMonster_Seek), nullptr) << "no seeker's hall";
    }
    SeekMon* SetLoose() { return SetLooseInRoom<SeekMon>(EMonster::RoomMonster_Seek); }
    // Walks the player through the door toward the next (or the previous) room, as a door does.
    void WalkOn(int step) {
        Room& from = room();
        gp().CheckNextRoomSpawned(from.roomId());
        Room* to = gp().GetRoom(from.roomId() + step);
        ASSERT_NE(to, nullptr);
        player().GoingThroughDoor(true);  // no blow lands on the way
        if (step > 0)
            player().ExitCurrentRoom(*to, from.rightDoorBehindAnchor(), to->leftDoorBehindAnchor(),
                                     to->leftDoorFrontAnchor());
        else
            player().ExitCurrentRoom(*to, from.leftDoorBehindAnchor(), to->rightDoorBehindAnchor(),
                                     to->rightDoorFrontAnchor());
        // Until the walk is over: a walk asked for while one goes on would be lost.
        const StateMachine& sm = *player().stateMachine;
        for (int i = 0; i < 600 && (player().currentRoom().get() != to || sm.Is(sm.goToOtherRoomState()));
             ++i)
            game.Frames(1);
        ASSERT_EQ(player().currentRoom().get(), to);
    }
    bool AnyRoomKeeps(const std::shared_ptr<MonsterStatus>& record) {
        for (int id = 0; id <= gp().currentRoomId() + 2; ++id)
            if (Room* r = gp().GetRoom(id); r && Keeps(*r, record)) return true;
        return false;
    }
    std::string Music() {
        BackgroundMusic* m = BackgroundMusic::instance(*game);
        const AudioSource* s = m ? m->audioSource.get() : nullptr;
        return s && s->clip() ? s->clip()->name() : "";
    }
};

TEST_F(SeekTest, ItFollowsThroughItsRoomsAndLetsGoOnlyAPlayerWhoGetsBeyondThem) {
    // The player's walks through doors, +1 on and -1 back; before each walk after the first, the player
    // steps on from the door and waits for the seeker to come through after it, when `waitForIt`.
    struct Case {
        const char* name;
        std::vector<int> walks;
        bool waitForIt;
        int roomsToFollow;  // counted from where it rose: 0 for the shipped count
        EMonster killer;
        int caughtIn;  // the room it strikes in, counted from where it rose
    };
    const Case cases[] = {
        {"stays where it rose", {}, false, 0, EMonster::RoomMonster_Seek, 0},
        {"waits in the room it follows into", {1}, true, 0, EMonster::RoomMonster_Seek, 1},
        {"leads it through one door and turns back", {1, -1}, true, 0, EMonster::None, 0},
        {"turns back before it is through the door", {1, -1}, false, 0, EMonster::None, 0},
        {"runs on through a second door before it arrives", {1, 1}, false, 0, EMonster::None, 0},
        {"turns back where it may follow on: it follows back", {1, -1}, true, 2, EMonster::RoomMonster_Seek, 0},
        {"runs on where it may follow on: it follows on", {1, 1}, true, 2, EMonster::RoomMonster_Seek, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gp().DeleteStatus();  // the walks saved the run: each case starts a new one
        Replay();
        ToTheSeekersHall();
        const int rose = room().roomId();
        gp().CheckNextRoomSpawned(rose);
        gp().CheckNextRoomSpawned(rose + 1);
        // Only the one set loose here: the rooms walked into must not raise their own.
        for (int id : {rose + 1, rose + 2}) gp().GetRoom(id)->def.roomMonsterType = EMonster::None;
        SeekMon* seek = SetLoose();
        ASSERT_NE(seek, nullptr);
        auto& chase = static_cast<ChaseState_Seek&>(*seek->stateMachine->chaseState);
        if (c.roomsToFollow) chase.Import(rose + c.roomsToFollow);
        Seconds(0.5f);
        EXPECT_EQ(Music(), "chaseTune") << "the chase tune comes with its scream";
        for (std::size_t i = 0; i < c.walks.size(); ++i) {
            if (i > 0 && c.waitForIt) {
                // A few steps on from the door, out of the way of its coming through.
                player().SetPos(player().position() + Vector2{3.f * static_cast<float>(c.walks[i - 1]), 0});
                const int here = room().roomId();
                for (int f = 0; f < 900 && seek->currentRoom->roomId() != here; ++f) game.Frames(1);
                ASSERT_EQ(seek->currentRoom->roomId(), here) << "it follows through the door";
                const MonsterStateMachine& sm = *seek->stateMachine;
                for (int f = 0; f < 300 && sm.Is(sm.goThroughDoorState.get()); ++f) game.Frames(1);
            }
            WalkOn(c.walks[i]);
        }
        for (int f = 0; f < 20 * 60 && player().lastKiller() == EMonster::None && game.Find<SeekMon>(); ++f)
            game.Frames(1);
        Seconds(1);
        EXPECT_EQ(player().lastKiller(), c.killer);
        if (c.killer == EMonster::None) {
            EXPECT_EQ(game.Find<SeekMon>(), nullptr) << "a player beyond its last room is let go";
            EXPECT_NE(Music(), "chaseTune") << "and the chase tune gives way";
            EXPECT_FALSE(gp().noInterAdPlease());
        } else {
            EXPECT_EQ(room().roomId(), rose + c.caughtIn);
            ASSERT_NE(game.Find<SeekMon>(), nullptr);
            EXPECT_EQ(game.Find<SeekMon>()->currentRoom.get(), &room()) << "it struck in the player's room";
        }
        EXPECT_FALSE(game->log().Contains("path grid: no path"))
            << "its path is searched in the player's room, where it stands";
    }
}

TEST_F(SeekTest, HidingHoldsItIdleAndComingOutWakesItOnThatFrame) {
    player().Hide(true);
    SeekMon* seek = SetLoose();
    ASSERT_NE(seek, nullptr);
    Seconds(5);
    MonsterStateMachine& sm = *seek->stateMachine;
    EXPECT_TRUE(sm.Is(sm.idleState.get()));
    EXPECT_EQ(player().lastKiller(), EMonster::None);
    player().Hide(false);
    game.Frames(1);
    EXPECT_TRUE(sm.Is(sm.chaseState.get()));
}

TEST_F(SeekTest, ABoltMissesAPlayerWhoStepsOffTheMarkInTime) {
    SeekMon* seek = SetLoose();
    ASSERT_NE(seek, nullptr);
    MonsterStateMachine& sm = *seek->stateMachine;
    for (int i = 0; i < 600 && !sm.Is(sm.attackState.get()); ++i) game.Frames(1);
    ASSERT_TRUE(sm.Is(sm.attackState.get()));
    const float health = player().currentHealth();
    Seconds(0.22f);  // the strike point is taken
    player().SetPos(player().position() + Vector2{seek->monsterData.attackDist + 0.5f, 0});
    Seconds(0.2f);
    EXPECT_EQ(player().currentHealth(), health);
}

TEST_F(SeekTest, TheDeathScreenTellsOfTheSeeker) {
    ASSERT_NE(SetLoose(), nullptr);
    for (int i = 0; i < 20 * 60 && player().lastKiller() == EMonster::None; ++i) game.Frames(1);
    ASSERT_EQ(player().lastKiller(), EMonster::RoomMonster_Seek);
    ExpectDeathScreenOf(EMonster::RoomMonster_Seek);
}

TEST_F(SeekTest, ItsRecordRisesAgainWithAContinuedRunAndLeavesTheBooksAtItsFirstDoor) {
    SeekMon* seek = SetLoose();
    ASSERT_NE(seek, nullptr);
    player().Hide(true);  // it waits, in the room it rose in
    Seconds(0.5f);
    EXPECT_EQ(seek->status->currentState, EMonsterState::appear);
    Seconds(4);
    const auto record = seek->status;
    EXPECT_EQ(record->currentState, EMonsterState::chase);
    const int rose = room().roomId();
    EXPECT_EQ(record->seekTargetRoomId, rose + 1);
    ASSERT_TRUE(AnyRoomKeeps(record));
    ContinueTheRun();
    SeekMon* back = game.Find<SeekMon>();
    ASSERT_NE(back, nullptr) << "the saved seeker is rebuilt when the run goes on";
    EXPECT_EQ(back->currentRoom->roomId(), rose);
    MonsterStateMachine& sm = *back->stateMachine;
    EXPECT_TRUE(sm.Is(sm.appearState.get())) << "it rises again";
    EXPECT_EQ(static_cast<ChaseState_Seek*>(sm.chaseState.get())->targetRoomId, rose + 1);
    Seconds(0.5f);
    EXPECT_EQ(Music(), "chaseTune");

    player().Hide(false);
    gp().CheckNextRoomSpawned(rose);
    WalkOn(1);
    for (int i = 0; i < 600 && back->currentRoom->roomId() == rose; ++i) game.Frames(1);
    ASSERT_EQ(back->currentRoom->roomId(), rose + 1);
    EXPECT_FALSE(AnyRoomKeeps(back->status)) << "a seeker on the move is saved with no room";
}

}  // namespace
}  // namespace sh::test
