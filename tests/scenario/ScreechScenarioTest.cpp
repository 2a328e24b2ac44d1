// The bot meets the lurker in a shipped room of the watchers' group by input alone: turning round to its screech
// it walks on unharmed; a player who stops there and never turns is struck down.
#include <gtest/gtest.h>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Screech.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;         // its room: where the lurker was met
    bool screeched = false;  // it warned while the player was in its room
    bool struck = false;     // the player lost health in its room
};

// The game continues a run saved a room or so before the lurker's first room, and the bot plays on until it
// has left that room or died, at most 450 game seconds.
// With `standStill` the bot lets go of every key at the lurker's first screech and the player waits.
Outcome Meet(bool standStill) {
    Outcome out;
    auto here = [](GameHarness& game, Player& p) -> Screech* {
        Screech* s = game.Find<Screech>();
        return s && s->currentRoom.get() == p.currentRoom().get() ? s : nullptr;
    };
    auto screeching = [&](GameHarness& game, Player& p) {
        const Screech* s = here(game, p);
        return s && s->stateMachine->Is(s->stateMachine->attackState.get());
    };
    float healthAtMeeting = -1;
    MeetingWatch watch;
    watch.metHere = [&](GameHarness& game, Player& p) { return here(game, p) != nullptr; };
    if (standStill) watch.letGoWhen = screeching;
    watch.inRoom = [&](GameHarness& game, Player& p) {
        if (!here(game, p)) return;
        if (healthAtMeeting < 0) healthAtMeeting = p.currentHealth();
        out.screeched = out.screeched || screeching(game, p);
        out.struck = out.struck || p.currentHealth() < healthAtMeeting;
    };
    out.meeting = MeetFromASaveBefore(EMonster::RoomMonster_Creech, true, 5 * 90, watch);
    return out;
}

TEST(ScreechScenario, TheBotTurnsToItsScreechAndWalksOnUnharmed) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.meeting.room, 0) << "the lurker is loose in a room of the run";
    EXPECT_TRUE(out.screeched);
    EXPECT_FALSE(out.struck);
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_GT(out.meeting.report.highestRoom, out.meeting.room)
        << "and the bot went on through its exit door";
}

TEST(ScreechScenario, APlayerWhoNeverTurnsRoundIsStruckDown) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.meeting.room, 0);
    EXPECT_TRUE(out.screeched);
    EXPECT_TRUE(out.struck);
    EXPECT_EQ(out.meeting.killer, EMonster::RoomMonster_Creech);
    EXPECT_TRUE(out.meeting.deathScreen);
}

}  // namespace
}  // namespace sh::test
