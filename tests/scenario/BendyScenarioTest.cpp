// The bot meets the statue in its hall by input alone: keeping the front of the floor it never wakes it and
// walks on alive; a bot that pays it no mind walks up past it to search the hall and is killed.
#include <gtest/gtest.h>

#include "monsters/Bendy.h"
#include "monsters/MonsterStateMachine.h"
#include "scenario/RoomMonsterMeeting.h"

namespace sh::test {
namespace {

TEST(BendyScenario, TheBotKeepsToTheFrontPastItAndWalksOnAlive) {
    const Meeting out = MeetPlacedMonster<Bendy>(1, 60, 90, true);
    ASSERT_GE(out.room, 0) << "the statue hall is in the run";
    EXPECT_FALSE(out.woke);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GT(out.report.highestRoom, out.room) << "and the bot went on through its exit door";
}

TEST(BendyScenario, ABotThatPaysItNoMindWakesItAndIsKilled) {
    const Meeting out = MeetPlacedMonster<Bendy>(1, 60, 90, false);
    ASSERT_GE(out.room, 0);
    EXPECT_TRUE(out.woke);
    EXPECT_EQ(out.killer, EMonster::Bendy);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "Bendy");
}

}  // namespace
}  // namespace sh::test
