// The bot meets the watching eyes in the shipped library where they float, coming in by the door as a
// player does: it keeps to the strip along the wall past them and goes through the exit door unharmed. A
// bot that pays them no heed walks into their stare toward the door and is hurt.
#include <gtest/gtest.h>

#include "monsters/Eyes.h"
#include "scenario/RoomMonsterMeeting.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;
    bool madeBeforeEntering = false;  // they floated in their room before the player came in
    bool met = false;
};

Outcome Meet(bool heedWarnings) {
    Outcome out;
    bool snapped = false;
    auto arrived = [&](GameHarness& game) {
        const Eyes* e = game.Find<Eyes>();
        const GamePlay* gp = GamePlay::instance(*game);
        out.madeBeforeEntering = e && gp && e->currentRoom->roomId() == gp->currentRoomId() + 1;
    };
    out.meeting =
        MeetRoomMonster(EMonster::RoomMonster_Eyes, heedWarnings, arrived, [&](GameHarness& game, Player& p) {
            const Eyes* e = game.Find<Eyes>();
            if (!e || e->currentRoom.get() != p.currentRoom().get()) return;
            out.met = true;
            if (!snapped && p.position().x > e->position().x) {
                snapped = true;
                SnapTheMoment(game, heedWarnings ? "eyes_encounter" : "eyes_encounter_no_heed");
            }
        });
    return out;
}

TEST(EyesScenario, TheBotKeepsToTheWallPastThemAndWalksOnUnharmed) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.meeting.room, 1) << "the eyes float in a room of the run";
    EXPECT_TRUE(out.madeBeforeEntering) << "the room made them as soon as it woke, before the player came";
    EXPECT_TRUE(out.met);
    EXPECT_EQ(out.meeting.healthLost, 0);
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_TRUE(out.meeting.leftRoom) << "through the eyes' exit door too";
}

TEST(EyesScenario, ABotThatPaysThemNoHeedIsHurtInTheirStare) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.meeting.room, 1);
    EXPECT_TRUE(out.met);
    EXPECT_GT(out.meeting.healthLost, 0);
}

}  // namespace
}  // namespace sh::test
