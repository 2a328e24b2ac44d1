// The bot meets the toilet monster in the run's first bathroom by input alone: it keeps the front of the
// floor past the toilet, leaves the pieces beside it alone, and walks on through the exit door unhurt.
#include <gtest/gtest.h>

#include "monsters/MonsterStateMachine.h"
#include "monsters/ToiletMon.h"
#include "scenario/RoomMonsterMeeting.h"

namespace sh::test {
namespace {

TEST(ToiletMonScenario, TheBotGivesItAWideBerthAndWalksOnUnhurt) {
    const Meeting out = MeetPlacedMonster<ToiletMon>(1, 30, 70, true);
    ASSERT_GE(out.room, 0) << "a bathroom of the run holds one";
    EXPECT_FALSE(out.woke);
    EXPECT_EQ(out.killer, EMonster::None);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GT(out.report.highestRoom, out.room) << "and the bot went on through its exit door";
}

}  // namespace
}  // namespace sh::test
