// The statue in its shipped hall: stone to a player who keeps to the front of the floor; a player who comes
// near makes the lamps blink, and a moment later it runs and its one blow kills (the death screen names
// it). Hiding turns it back to stone; a blow that lands as the player goes through a door does not kill;
// a body in its area wakes it only while the player is there to be caught; its record is the room's own
// and it is stone again in a continued run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "monsters/Bendy.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/PlacedMonster.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "run/StateQuery.h"

namespace sh::test {
namespace {

class BendyTest : public PlacedMonsterTest {
protected:
    Bendy* IntoTheStatueHall() { return StartBy<Bendy>(drive, 60, 90); }
    static bool Stone(Bendy& b) {
        return b.stateMachine->Is(b.stateMachine->appearState.get()) && b.statue->activeSelf() &&
               !b.graphic()->activeSelf();
    }
    template <class S>
    static bool In(Bendy& b, const std::unique_ptr<S>& s) {
        return b.stateMachine->Is(s.get());
    }
    // Up to the front of its base, and keeps walking into it.
    void WalkUpTo(Bendy& b) {
        drive.Keys(b.position().x > player().position().x, b.position().x < player().position().x, true,
                   false);
    }
};

TEST_F(BendyTest, NearItTheLampsBlinkItRunsAndOnlyHidingOrADoorSavesThePlayer) {
    struct Case {
        const char* name;
        enum { PassAlongTheFront, WalkUpAndStay, HideOnceItRuns, DoorAsTheBlowLands, BodyInItsArea } how;
        bool wakes;
        bool dies;
    };
    const Case cases[] = {
        {"keeps to the front of the floor", Case::PassAlongTheFront, false, false},
        {"walks up to it and stays", Case::WalkUpAndStay, true, true},
        {"hides once it runs", Case::HideOnceItRuns, true, false},
        {"goes through a door as the blow lands", Case::DoorAsTheBlowLands, true, false},
        {"a body in its area while the player hides far off", Case::BodyInItsArea, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Replay());
        Bendy* b = IntoTheStatueHall();
        ASSERT_NE(b, nullptr) << "the statue hall is in the run";
        ASSERT_TRUE(Stone(*b));
        const Vector2 at = b->position();
        float lampsBefore = QueryState(*game, false).lampLight, lampsLowest = lampsBefore;
        int frame = 0, detectedAt = -1, ranAt = -1;
        game.afterFrame = [&] {
            ++frame;
            lampsLowest = std::min(lampsLowest, QueryState(*game, false).lampLight);
            const auto* appear = static_cast<AppearState_Bendy*>(b->stateMachine->appearState.get());
            if (detectedAt < 0 && appear->detected) detectedAt = frame;
            if (ranAt < 0 && !In(*b, b->stateMachine->appearState)) ranAt = frame;
        };
        switch (c.how) {
            case Case::PassAlongTheFront:
                ASSERT_TRUE(drive.WalkTo({at.x - 4, FloorY(5.1f)}, 0.2f, 20));
                ASSERT_TRUE(drive.WalkTo({at.x + 4, FloorY(5.1f)}, 0.2f, 20));
                Seconds(1);
                break;
            case Case::WalkUpAndStay:
                WalkUpTo(*b);
                Snap("statue_stone");
                Until([&] { return b->statue->activeSelf() == false; }, 6);
                Seconds(0.3f);
                Snap("statue_runs");
                Until([&] { return player().lastKiller() != EMonster::None; }, 10);
                break;
            case Case::HideOnceItRuns:
                WalkUpTo(*b);
                ASSERT_TRUE(Until([&] { return In(*b, b->stateMachine->chaseState); }, 6));
                drive.Release();
                player().Hide(true);
                Seconds(1);
                EXPECT_TRUE(Stone(*b)) << "out of its reach, it turns back to stone";
                break;
            case Case::DoorAsTheBlowLands:
                WalkUpTo(*b);
                ASSERT_TRUE(Until([&] { return In(*b, b->stateMachine->attackState); }, 8));
                drive.Release();
                player().GoingThroughDoor(true);
                Seconds(1.2f);
                player().GoingThroughDoor(false);
                break;
            case Case::BodyInItsArea: {
                const float farX = at.x > room().transform().position().x ? at.x - 7 : at.x + 7;
                ASSERT_TRUE(drive.WalkTo({farX, FloorY(4.8f)}, 0.3f, 20));
                player().Hide(true);
                const Vector3 area = b->triggerCol->transform().position();
                SlideABodyInto(game, room(), {area.x, area.y});
                Seconds(1);
                break;
            }
        }
        game.afterFrame = nullptr;
        drive.Release();
        EXPECT_EQ(ranAt >= 0, c.wakes);
        EXPECT_EQ(player().lastKiller() == EMonster::Bendy, c.dies);
        if (c.wakes) {
            EXPECT_LT(lampsLowest, lampsBefore * 0.5f) << "the lamps blink first";
            ASSERT_GE(detectedAt, 0);
            EXPECT_NEAR((ranAt - detectedAt) / 60.f, b->def.turnDelay, 0.05f) << "and a moment later it runs";
        } else {
            // (Hiding darkens what the player sees of the lamps.)
            if (c.how != Case::BodyInItsArea) {
                EXPECT_EQ(lampsLowest, lampsBefore);
            }
            EXPECT_TRUE(Stone(*b));
        }
        if (!c.dies) continue;
        ExpectDeathScreenOf(EMonster::Bendy);
    }
}

TEST_F(BendyTest, ABodyInItsAreaWhileItRunsOnlyGivesItAPause) {
    Bendy* b = IntoTheStatueHall();
    ASSERT_NE(b, nullptr);
    // Woken by a body in its area while the player, far off, can be caught.
    const float farX =
        b->position().x > room().transform().position().x ? b->position().x - 7 : b->position().x + 7;
    ASSERT_TRUE(drive.WalkTo({farX, FloorY(4.8f)}, 0.3f, 20));
    const Vector3 area = b->triggerCol->transform().position();
    SlideABodyInto(game, room(), {area.x, area.y});
    ASSERT_TRUE(Until([&] { return In(*b, b->stateMachine->chaseState); }, 2));
    b->WakeUp();
    EXPECT_TRUE(In(*b, b->stateMachine->chaseState)) << "the room's wake-up leaves it be";
    // Its area again, now that it runs: the lamps blink once more and it stops short a moment.
    b->BendyTransform();
    Seconds(b->def.turnDelay + 0.05f);
    EXPECT_TRUE(In(*b, b->stateMachine->idleState));
    EXPECT_TRUE(Until([&] { return In(*b, b->stateMachine->chaseState); }, 1)) << "then it runs on";
    EXPECT_FALSE(b->statue->activeSelf());
}

TEST_F(BendyTest, ItsRecordIsTheRoomsOwnAndItIsStoneAgainInAContinuedRun) {
    Bendy* b = IntoTheStatueHall();
    ASSERT_NE(b, nullptr);
    const auto record = b->status;
    ASSERT_TRUE(Keeps(room(), record)) << "the very record, not a copy";
    EXPECT_EQ(record->currentState, EMonsterState::appear);
    WalkUpTo(*b);
    ASSERT_TRUE(Until([&] { return In(*b, b->stateMachine->chaseState); }, 6));
    drive.Release();
    EXPECT_EQ(record->currentState, EMonsterState::chase);
    // Saved mid-chase with the player gone far off, so that the continued run does not wake it at once.
    const Vector3 o = room().transform().position();
    player().SetPos({b->position().x > o.x ? o.x - 7 : o.x + 7, o.y - 4.8f});
    game.Frames(2);
    gp().SaveStatus();
    const Vector2 saved{record->posX, record->posY};
    EXPECT_NEAR(saved.x, b->position().x, 0.1f) << "its place is kept as it runs (to the frame's step)";
    const int roomId = room().roomId();

    ASSERT_NO_FATAL_FAILURE(Replay());
    Room* back = gp().GetRoom(roomId);
    ASSERT_NE(back, nullptr);
    int made = 0;
    for (const auto& m : back->monsters()) made += dynamic_cast<Bendy*>(m.get()) != nullptr;
    ASSERT_EQ(made, 1) << "rebuilt from the record, not placed a second time";
    Bendy* again = PlacedIn<Bendy>(*back);
    EXPECT_NEAR(again->position().x, saved.x, 1e-3f);
    EXPECT_NEAR(again->position().y, saved.y, 1e-3f);
    EXPECT_TRUE(Stone(*again)) << "stone where it was saved";
}

}  // namespace
}  // namespace sh::test
