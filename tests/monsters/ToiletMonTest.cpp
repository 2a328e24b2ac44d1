// The toilet monster in a shipped bathroom: it sleeps through a player who keeps to the front of the room,
// wakes for one who comes near and for any body that walks into its area, chases and strikes for a quarter
// of the player's health a blow, strikes no hidden player even within its reach, forgets a hidden player at
// once and sits down again; four blows kill and the death screen names it; its record is the room's own and
// it sits again after a continued run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "monsters/MonsterStateMachine.h"
#include "monsters/PlacedMonster.h"
#include "monsters/ToiletMon.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"

namespace sh::test {
namespace {

class ToiletMonTest : public PlacedMonsterTest {
protected:
    // Into the run's first bathroom, standing mid-floor: the shipped room and its own toilet monster.
    ToiletMon* IntoTheBathroom() { return StartBy<ToiletMon>(drive, 30, 70); }
    static bool Sitting(ToiletMon& t) { return t.stateMachine->Is(t.stateMachine->appearState.get()); }
    static bool Chasing(ToiletMon& t) { return t.stateMachine->Is(t.stateMachine->chaseState.get()); }
};

TEST_F(ToiletMonTest, ItWakesForWhatComesNearAndForgetsAHiddenPlayer) {
    struct Case {
        const char* name;
        enum { PassAlongTheFront, WalkUpToIt, BodyInItsArea, HideFromTheChase, HiddenWithinReach } how;
        bool wakes;
        bool hurt;
    };
    const Case cases[] = {
        {"keeps to the front of the room", Case::PassAlongTheFront, false, false},
        {"walks up to it", Case::WalkUpToIt, true, true},
        {"a loose body walks into its area, the player far off", Case::BodyInItsArea, true, false},
        {"hides as soon as it gives chase", Case::HideFromTheChase, true, false},
        {"hidden within its reach when a loose body wakes it", Case::HiddenWithinReach, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Replay());
        ToiletMon* t = IntoTheBathroom();
        ASSERT_NE(t, nullptr) << "a bathroom of the run holds one";
        ASSERT_TRUE(Sitting(*t));
        EXPECT_FALSE(t->eyes->activeSelf()) << "its eyes are shut while it sits";
        const Vector2 at = t->position();
        bool woke = false;
        auto watch = [&] { woke = woke || !Sitting(*t); };
        game.afterFrame = watch;
        switch (c.how) {
            case Case::PassAlongTheFront:
                ASSERT_TRUE(drive.WalkTo({at.x - 4, FloorY(5.1f)}, 0.2f, 20));
                ASSERT_TRUE(drive.WalkTo({at.x + 4, FloorY(5.1f)}, 0.2f, 20));
                Seconds(1);
                break;
            case Case::WalkUpToIt:
                drive.WalkTo({at.x, at.y - 0.4f}, 0.3f, 6);
                Seconds(0.8f);
                Snap("toilet_strikes");
                Seconds(3.2f);
                break;
            case Case::BodyInItsArea: {
                const float farX = at.x > room().transform().position().x ? at.x - 7 : at.x + 7;
                ASSERT_TRUE(drive.WalkTo({farX, FloorY(4.8f)}, 0.3f, 20));
                {
                    const Vector3 area = t->triggerCol->transform().position();
                    SlideABodyInto(game, room(), {area.x, area.y});
                }
                EXPECT_FALSE(t->triggerCol->enabled()) << "awake, its area rests";
                break;
            }
            case Case::HideFromTheChase:
                drive.Keys(at.x > player().position().x, at.x < player().position().x, true, false);
                ASSERT_TRUE(Until([&] { return Chasing(*t); }, 8));
                drive.Release();
                player().Hide(true);
                // Caught in the same moment, its blow runs out first (and lands on no one hidden).
                Until([&] { return !t->stateMachine->Is(t->stateMachine->attackState.get()); }, 2);
                Seconds(0.3f);
                EXPECT_TRUE(Sitting(*t)) << "a hidden player is forgotten within a moment";
                EXPECT_TRUE(t->triggerCol->enabled()) << "and its area is armed again";
                Seconds(2);
                break;
            case Case::HiddenWithinReach: {
                player().Hide(true);
                player().SetPos({at.x + 0.5f, at.y - 0.4f});
                game.Frames(2);
                const Vector3 area = t->triggerCol->transform().position();
                SlideABodyInto(game, room(), {area.x, area.y});
                Seconds(4);
                EXPECT_TRUE(player().hidden());
                break;
            }
        }
        game.afterFrame = nullptr;
        EXPECT_EQ(woke, c.wakes);
        EXPECT_EQ(player().currentHealth() < 100, c.hurt);
        if (c.wakes && c.how != Case::HideFromTheChase && c.how != Case::HiddenWithinReach) {
            EXPECT_TRUE(t->eyes->activeSelf()) << "awake, its eyes are open";
        }
    }
}

TEST_F(ToiletMonTest, FourBlowsKillAndTheDeathScreenNamesIt) {
    ToiletMon* t = IntoTheBathroom();
    ASSERT_NE(t, nullptr);
    std::vector<float> healths;
    game.afterFrame = [&] {
        if (healths.empty() || player().currentHealth() != healths.back())
            healths.push_back(player().currentHealth());
    };
    drive.WalkTo({t->position().x, t->position().y - 0.4f}, 0.3f, 6);
    ASSERT_TRUE(Until([&] { return player().lastKiller() != EMonster::None; }, 20));
    game.afterFrame = nullptr;
    EXPECT_EQ(player().lastKiller(), EMonster::ToiletMon);
    EXPECT_EQ(healths, (std::vector<float>{100, 75, 50, 25, 0})) << "a quarter of the health a blow";
    ExpectDeathScreenOf(EMonster::ToiletMon);
}

TEST_F(ToiletMonTest, ItsRecordIsTheRoomsOwnAndItSitsAgainInAContinuedRun) {
    ToiletMon* t = IntoTheBathroom();
    ASSERT_NE(t, nullptr);
    const auto record = t->status;
    ASSERT_TRUE(Keeps(room(), record)) << "the very record, not a copy";
    EXPECT_EQ(record->currentState, EMonsterState::appear);
    drive.Keys(t->position().x > player().position().x, t->position().x < player().position().x, true, false);
    ASSERT_TRUE(Until([&] { return Chasing(*t); }, 8));
    drive.Release();
    Seconds(0.3f);
    ASSERT_TRUE(Chasing(*t) || t->stateMachine->Is(t->stateMachine->attackState.get()));
    EXPECT_EQ(record->currentState, EMonsterState::chase);
    EXPECT_NEAR(record->posX, t->position().x, 1e-4f) << "its place is kept as it runs";
    // Saved mid-chase with the player gone far off, so that the continued run does not wake it at once.
    const Vector3 o = room().transform().position();
    player().SetPos({t->position().x > o.x ? o.x - 7 : o.x + 7, o.y - 4.8f});
    game.Frames(2);
    gp().SaveStatus();
    const Vector2 saved{record->posX, record->posY};
    const int roomId = room().roomId();

    ASSERT_NO_FATAL_FAILURE(Replay());
    Room* back = gp().GetRoom(roomId);
    ASSERT_NE(back, nullptr);
    std::vector<ToiletMon*> made;
    for (const auto& m : back->monsters())
        if (auto* tm = dynamic_cast<ToiletMon*>(m.get())) made.push_back(tm);
    ASSERT_EQ(made.size(), 1u) << "rebuilt from the record, not placed a second time";
    EXPECT_NEAR(made[0]->position().x, saved.x, 1e-3f);
    EXPECT_NEAR(made[0]->position().y, saved.y, 1e-3f);
    EXPECT_TRUE(Sitting(*made[0])) << "a restored one sits where it was saved";
    EXPECT_TRUE(made[0]->triggerCol->enabled());
}

}  // namespace
}  // namespace sh::test
