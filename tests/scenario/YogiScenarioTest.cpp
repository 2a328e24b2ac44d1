// The bot meets the ceiling monster in a shipped hall by input alone: running for the exit door as soon as
// it drops, it walks on alive; a player who stands where it dropped is knocked down and beaten to death.
#include <gtest/gtest.h>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Yogi.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;       // its room: where it dropped on the player
    bool knocked = false;  // the player was knocked down
};

// The game continues a run saved a room or so before the ceiling monster's first hall, and the bot plays on
// until it has left that hall or died, at most 450 game seconds. With `standStill` the bot lets go of every key as the monster lands.
Outcome Meet(bool standStill) {
    Outcome out;
    auto here = [](GameHarness& game, Player& p) -> YogaMaster* {
        YogaMaster* y = game.Find<YogaMaster>();
        return y && y->currentRoom.get() == p.currentRoom().get() ? y : nullptr;
    };
    MeetingWatch watch;
    watch.metHere = [&](GameHarness& game, Player& p) { return here(game, p) != nullptr; };
    if (standStill)
        watch.letGoWhen = [&](GameHarness& game, Player& p) {
            const YogaMaster* y = here(game, p);
            return y && y->stateMachine->Is(y->stateMachine->idleState.get());
        };
    watch.inRoom = [&](GameHarness& game, Player& p) {
        if (here(game, p)) out.knocked = out.knocked || p.pepsi();
    };
    out.meeting = MeetFromASaveBefore(EMonster::RoomMonster_Yogi, true, 5 * 90, watch);
    return out;
}

TEST(YogiScenario, TheBotRunsForTheDoorWhenItDropsAndWalksOnAlive) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.meeting.room, 0) << "the ceiling monster drops in a room of the run";
    EXPECT_FALSE(out.knocked);
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_GT(out.meeting.report.highestRoom, out.meeting.room)
        << "and the bot went on through its exit door";
}

TEST(YogiScenario, APlayerWhoStandsWhereItDroppedIsBeatenToDeath) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.meeting.room, 0);
    EXPECT_TRUE(out.knocked);
    EXPECT_EQ(out.meeting.killer, EMonster::RoomMonster_Yogi);
    EXPECT_TRUE(out.meeting.deathScreen);
}

}  // namespace
}  // namespace sh::test
