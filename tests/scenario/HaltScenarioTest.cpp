// The bot meets the blocker in the shipped library where it is set loose, coming in by the door as a
// player does: it steps into the wardrobe, the blocker falls asleep, and the bot searches the room and goes
// on unharmed. A bot that pays it no heed is worn down by its blows where it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "monsters/Halt.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/HideCabinet.h"
#include "rooms/VisibleItem.h"
#include "scenario/BotPlay.h"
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

// In the library a bookcase may throw its find onto the floor right before the wardrobe, and the find's use
// prompt, the nearer, shows instead of the wardrobe's. The bot continues a run saved on arrival there, for
// seeds whose search lays a find before the wardrobe as the blocker comes on: it still gets in, unharmed.
class HaltWardrobeScenario : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(HaltWardrobeScenario, AFindBeforeTheWardrobeDoesNotKeepTheBotOut) {
    bool findBefore = false, hid = false;
    const BotReport r = ContinueAtFirstRoomOf(
        EMonster::RoomMonster_Halt, GetParam(), true, 120, [&](Engine& engine, const BotReport& rep) {
            const Halt* h = engine.scene().FindObjectOfType<Halt>();
            const Player* p = h ? h->player() : nullptr;
            if (p && h->currentRoom == p->currentRoom()) {
                const HideCabinet* c = engine.scene().FindObjectOfType<HideCabinet>();
                for (const VisibleItem* v : engine.scene().FindObjectsOfType<VisibleItem>())
                    if (c && v->gameObject().activeInHierarchy() &&
                        std::abs(v->transform().position().x - c->transform().position().x) < 0.6f)
                        findBefore = true;
                hid = hid || p->hidden();
            }
            return rep.roomsPassed >= 1 || !rep.deaths.empty();
        });
    EXPECT_TRUE(findBefore) << "no find came to lie before the wardrobe";
    EXPECT_TRUE(hid);
    EXPECT_TRUE(r.deaths.empty()) << r.deaths.front();
    EXPECT_GE(r.roomsPassed, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HaltWardrobeScenario, ::testing::Values(15, 19, 21));

}  // namespace
}  // namespace sh::test
