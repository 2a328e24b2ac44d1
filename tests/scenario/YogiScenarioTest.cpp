// The bot meets the ceiling monster in its shipped hall by input alone, over several runs: each drop is
// weighed - out through the exit door when the way is clear before it can run, else into the wardrobe
// until it has climbed away - and the bot walks on alive; a player who stands where it dropped is knocked
// down and beaten to death.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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
    bool hid = false;      // the player hid from it
    int drops = 0;         // its drops while the player was in its room
};

// The game of `seed` continues a run saved a room or so before the ceiling monster's first hall, and the bot
// plays on until it has left that hall or died, at most 450 game seconds. With `standStill` the bot lets go
// of every key as the monster lands.
Outcome Meet(std::uint64_t seed, bool standStill) {
    Outcome out;
    auto here = [](GameHarness& game, Player& p) -> YogaMaster* {
        YogaMaster* y = game.Find<YogaMaster>();
        return y && y->currentRoom.get() == p.currentRoom().get() ? y : nullptr;
    };
    bool falling = false;
    MeetingWatch watch;
    watch.metHere = [&](GameHarness& game, Player& p) { return here(game, p) != nullptr; };
    if (standStill)
        watch.letGoWhen = [&](GameHarness& game, Player& p) {
            const YogaMaster* y = here(game, p);
            return y && y->stateMachine->Is(y->stateMachine->idleState.get());
        };
    watch.inRoom = [&](GameHarness& game, Player& p) {
        const YogaMaster* y = here(game, p);
        if (!y) return;
        out.knocked = out.knocked || p.pepsi();
        out.hid = out.hid || p.hidden();
        const bool fallsNow = y->stateMachine->Is(y->stateMachine->appearState.get());
        if (fallsNow && !falling) ++out.drops;
        falling = fallsNow;
    };
    out.meeting = MeetFromASaveBefore(seed, EMonster::RoomMonster_Yogi, true, 5 * 90, watch);
    return out;
}

// Runs that meet it with no other monster on the way.
const std::vector<std::uint64_t>& Seeds() {
    static const std::vector<std::uint64_t> seeds = SeedsWhere(
        [](GamePlay& gp) { return MeetsAlone(gp, EMonster::RoomMonster_Yogi); }, 4,
        "the rooms walked to the ceiling monster's hall hold no monster");
    return seeds;
}

TEST(YogiScenario, OverSeveralRunsTheBotGetsOutOfItsWayAndWalksOnAlive) {
    int hidIn = 0, straightOutIn = 0;
    for (std::uint64_t seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome out = Meet(seed, false);
        ASSERT_GE(out.meeting.room, 0) << "the ceiling monster drops in a room of the run";
        EXPECT_FALSE(out.knocked);
        EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
        EXPECT_GT(out.meeting.report.highestRoom, out.meeting.room) << "and the bot went on through its exit door";
        // Coming out of the wardrobe makes it drop anew: once for every time the bot hid.
        if (out.hid) {
            ++hidIn;
            EXPECT_GE(out.drops, 2);
        } else {
            ++straightOutIn;
            EXPECT_EQ(out.drops, 1);
        }
    }
    // The runs show both ways out: a drop that left the door clear, and one on the way to it.
    EXPECT_GT(hidIn, 0);
    EXPECT_GT(straightOutIn, 0);
}

TEST(YogiScenario, APlayerWhoStandsWhereItDroppedIsBeatenToDeath) {
    const Outcome out = Meet(Seeds().front(), true);
    ASSERT_GE(out.meeting.room, 0);
    EXPECT_TRUE(out.knocked);
    EXPECT_EQ(out.meeting.killer, EMonster::RoomMonster_Yogi);
    EXPECT_TRUE(out.meeting.deathScreen);
}

}  // namespace
}  // namespace sh::test
