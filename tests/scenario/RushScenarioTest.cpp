// The bot meets the rush in a shipped hall by input alone: heeding the stuttering lamps it waits at the
// wardrobe, hides when the rush is heard and walks on alive; ignoring them it dies in the open.
#include <gtest/gtest.h>

#include "monsters/Rush.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;             // its room: the first that sets a rush loose, as the run draws its groups
    bool metRush = false;        // a rush was loose in the player's room
    bool hidWhileLoose = false;  // the player was hidden while it was
};

// Plays from the home screen until the bot has left the first room that sets a rush loose, died, or a
// minute and a half a room went by. Which room that is shows only as the bot gets there: a group's order is
// drawn when the run reaches it, from dice that the play before has moved.
Outcome PlayPastTheFirstRushRoom(std::uint64_t seed, bool heedWarnings) {
    constexpr int kLastRoom = 22;  // the waking group and the seeker's both hold rush rooms
    Outcome out;
    MeetingWatch watch;
    watch.metHere = [](GameHarness&, Player& p) {
        return p.currentRoom()->roomMonsterType() == EMonster::RoomMonster_Rush;
    };
    watch.inRoom = [&](GameHarness& game, Player& p) {
        if (!game.Find<Rush>()) return;
        out.metRush = true;
        out.hidWhileLoose = out.hidWhileLoose || p.hidden();
    };
    out.meeting = MeetOnTheWay(seed, heedWarnings, kLastRoom + 1, (kLastRoom + 1) * 90, watch);
    return out;
}

constexpr std::uint64_t kSeed = 8;

TEST(RushScenario, TheBotHidesWhenTheLampsStutterAndWalksOnAlive) {
    const Outcome out = PlayPastTheFirstRushRoom(kSeed, true);
    ASSERT_GE(out.meeting.room, 0) << "no rush room in the first groups";
    EXPECT_TRUE(out.metRush);
    EXPECT_TRUE(out.hidWhileLoose);
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_GT(out.meeting.report.roomsPassed, out.meeting.room);
}

TEST(RushScenario, ABotThatIgnoresTheWarningDiesByTheRush) {
    const Outcome out = PlayPastTheFirstRushRoom(kSeed, false);
    ASSERT_GE(out.meeting.room, 0) << "no rush room in the first groups";
    EXPECT_TRUE(out.metRush);
    ASSERT_EQ(out.meeting.report.deaths.size(), 1u);
    EXPECT_EQ(out.meeting.report.deaths.front(), "RoomMonster_Rush");
    EXPECT_EQ(out.meeting.report.roomsPassed, out.meeting.room) << "it dies in the rush's room";
}

}  // namespace
}  // namespace sh::test
