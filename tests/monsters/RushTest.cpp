// The rush on the shipped game: only a hidden player lives through its passes, the killer's kind reaches the
// death screen, its record is the room's own and comes back with a continued run; the framework's door walk
// and hiding wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Rush.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/PlayingGame.h"
#include "ui/CaptionLine.h"

namespace sh::test {
namespace {

// Sets a rush loose in the player's room, lets game time run, and then reads the outcome from the
// player, the room's records, the caption line or the rush's state machine. The first tests let it
// run its natural course, so their waits must fit its warning and passes. The last two drive the
// door walk and the hiding state directly. Tests that loop over cases replay the game for each
// one, so a death or a leftover rush does not reach the next case.
class RushTest : public PlayingGameTest {
protected:
    Rush* SetLoose() { return SetLooseInRoom<Rush>(EMonster::RoomMonster_Rush); }
    bool RoomKeepsRushRecord() { return RecordsOf(room(), EMonster::RoomMonster_Rush) > 0; }
};

TEST_F(RushTest, OnlyAHiddenPlayerLivesThroughItsPasses) {
    struct Case {
        const char* name;
        bool hidden, down;
        EMonster killer;
    };
    // None as killer means the rush took no credit: the hidden player survives, and one already
    // down before it came is not counted as its kill.
    const Case cases[] = {
        {"in the open", false, false, EMonster::RoomMonster_Rush},
        {"hidden", true, false, EMonster::None},
        {"already down", false, true, EMonster::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        player().Hide(c.hidden);
        if (c.down) player().Pepsi();
        ASSERT_NE(SetLoose(), nullptr);
        Seconds(1);
        EXPECT_TRUE(RoomKeepsRushRecord()) << "a rush on its way is saved with the room";
        Seconds(12);  // the wait and both passes
        EXPECT_EQ(player().lastKiller(), c.killer);
        EXPECT_EQ(game.Find<Rush>(), nullptr) << "the rush vanishes after its passes";
        EXPECT_FALSE(RoomKeepsRushRecord()) << "and its record leaves the room";
    }
}

TEST_F(RushTest, ItsWarningIsCaptionedOnlyForPlayersWhoAskedForCaptions) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "captions on" : "captions off");
        Replay();
        // The off case sets nothing and relies on captions being off to begin with, so it runs
        // before the case that switches them on.
        if (on) game.Find<SoundManager>()->SetCaptions(true);
        ASSERT_NE(SetLoose(), nullptr);
        Seconds(0.5f);
        CaptionLine* line = game.Find<CaptionLine>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->shown(), on ? "[lights flicker]" : "");
        Seconds(4);
        EXPECT_EQ(line->shown(), "") << "a caption stays a few seconds";
    }
}

TEST_F(RushTest, TheDeathScreenTellsOfTheRush) {
    ASSERT_NE(SetLoose(), nullptr);
    Seconds(8);
    ASSERT_EQ(player().lastKiller(), EMonster::RoomMonster_Rush);
    ExpectDeathScreenOf(EMonster::RoomMonster_Rush);
}

TEST_F(RushTest, ItsRecordIsTheRoomsOwnAndComesBackWithAContinuedRun) {
    Rush* rush = SetLoose();
    ASSERT_NE(rush, nullptr);
    // Hidden, the player outlives the pass, so there is still a run to continue afterwards.
    player().Hide(true);
    Seconds(3.5f);  // into its first pass
    // Holding the shared record lets the test compare identity with the room's entry, not just
    // equal values.
    const auto record = rush->status;
    ASSERT_TRUE(Keeps(room(), record)) << "the very record, not a copy";
    EXPECT_EQ(record->currentState, EMonsterState::chase);
    EXPECT_EQ(record->rushChaseCount, 1);
    EXPECT_EQ(record->rushChaseDirX, 1);
    const int roomId = ContinueTheRun();
    Rush* back = game.Find<Rush>();
    ASSERT_NE(back, nullptr) << "the saved rush is rebuilt when the run goes on";
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    EXPECT_TRUE(Keeps(*back->currentRoom, back->status));
    // It starts over from its warning and runs a full series again: the player in the open dies.
    player().Hide(false);
    Seconds(8);
    EXPECT_EQ(player().lastKiller(), EMonster::RoomMonster_Rush);
}

TEST_F(RushTest, ADoorWalkChangesRoomAtTheFarSideAndReportsOnceAtTheEnd) {
    // The next room has to be built first, or the lookup by id below may find nothing.
    gp().CheckNextRoomSpawned(gp().currentRoomId());
    Room& from = room();
    Room* to = gp().GetRoom(from.roomId() + 1);
    ASSERT_NE(to, nullptr);
    Rush* rush = SetLoose();
    ASSERT_NE(rush, nullptr);
    const float fx = from.transform().position().x, tx = to->transform().position().x;
    const Vector2 disappear{fx + 2, -3.5f}, startAppear{tx - 9, -3.5f}, appear{tx - 7, -3.5f};
    rush->SetPos({fx, -3.5f});
    // A count rather than a flag, so a callback fired twice would show up as 2.
    int finished = 0;
    rush->ExitCurrentRoom(*to, disappear, startAppear, appear, [&] { ++finished; });
    bool changedAtFarSide = false;
    for (int i = 0; i < 60 && !changedAtFarSide; ++i) {
        game.Frames(1);
        // The 1.1 margin leaves room for a frame's movement but is less than the 2 units from
        // startAppear to appear, so a rush that changed rooms only on arrival would not pass.
        if (rush->currentRoom.get() == to)
            changedAtFarSide = Vector2::Distance(rush->position(), startAppear) < 1.1f;
    }
    EXPECT_TRUE(changedAtFarSide);
    EXPECT_EQ(finished, 0);
    game.Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_LT(Vector2::Distance(rush->position(), appear), 0.06f);
    // Exactly one entry is wanted: 0 would mean the new room never took the rush in, 2 that it was
    // added twice.
    EXPECT_EQ(std::count_if(to->monsters().begin(), to->monsters().end(),
                            [&](const Ref<MonsterBase>& m) { return m.get() == rush; }),
              1);
}

TEST_F(RushTest, AHidingWaitWithoutTimeNeverCallsBackAndReenteringTheCurrentStateDoesNothing) {
    Rush* rush = SetLoose();
    ASSERT_NE(rush, nullptr);
    MonsterStateMachine& sm = *rush->stateMachine;
    int called = 0;
    sm.hidingState->SetData(
        0, [&] { ++called; }, true);
    // Going through idle first makes the next change a real entry into hiding, whatever state the
    // rush was in.
    sm.ChangeState(sm.idleState.get());
    sm.ChangeState(sm.hidingState.get());
    sm.hidingState->SetData(
        0, [&] { ++called; }, false);  // would show the body if entered again
    sm.ChangeState(sm.hidingState.get());
    Seconds(5);
    // Both callbacks raise the same counter, so zero rules out the first wait and the replaced one
    // alike.
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(sm.Is(sm.hidingState.get()));
    EXPECT_FALSE(rush->graphic()->activeSelf()) << "entered once, hidden";
}

}  // namespace
}  // namespace sh::test
