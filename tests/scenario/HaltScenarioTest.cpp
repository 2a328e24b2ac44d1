// The bot meets the blocker in the shipped library where it is set loose, coming in by the door as a
// player does: it steps into the wardrobe, the blocker falls asleep, and the bot searches the room and goes
// on unharmed. A bot that pays it no heed is worn down by its blows where it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "monsters/Halt.h"
#include "monsters/MonsterStateMachine.h"
#include "scenario/RoomMonsterMeeting.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;
    bool met = false;         // it came on in the player's room
    bool hidFromIt = false;   // the player was hidden while it was loose in the room
    bool sleptAfter = false;  // asleep in its room once the player came out
};

Outcome Meet(bool heedWarnings) {
    Outcome out;
    bool snapped = false;
    out.meeting =
        MeetRoomMonster(EMonster::RoomMonster_Halt, heedWarnings, nullptr, [&](GameHarness& game, Player& p) {
            Halt* h = game.Find<Halt>();
            if (!h || h->currentRoom.get() != p.currentRoom().get()) return;
            MonsterStateMachine& sm = *h->stateMachine;
            const bool comingOn = sm.Is(sm.chaseState.get()) || sm.Is(sm.appearState.get());
            out.met = out.met || comingOn;
            out.hidFromIt = out.hidFromIt || (out.met && p.hidden());
            out.sleptAfter = out.hidFromIt && !p.hidden() && sm.Is(sm.idleState.get());
            if (comingOn && !snapped && std::abs(h->position().x - p.position().x) < 3.5f) {
                snapped = true;
                SnapTheMoment(game, "halt_encounter");
            }
        });
    return out;
}

TEST(HaltScenario, TheBotSendsItToSleepFromAWardrobeAndWalksOnUnharmed) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.meeting.room, 1) << "the blocker is loose in a room of the run";
    EXPECT_TRUE(out.met);
    EXPECT_TRUE(out.hidFromIt);
    EXPECT_TRUE(out.sleptAfter);
    EXPECT_EQ(out.meeting.healthLost, 0.f) << "the wardrobe closed before its first blow";
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_TRUE(out.meeting.leftRoom) << "through the blocker's exit door too";
}

TEST(HaltScenario, ABotThatPaysItNoHeedIsWornDown) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.meeting.room, 1);
    EXPECT_TRUE(out.met);
    EXPECT_GT(out.meeting.healthLost, 0);
    EXPECT_EQ(out.meeting.killer, EMonster::RoomMonster_Halt);
}

}  // namespace
}  // namespace sh::test
