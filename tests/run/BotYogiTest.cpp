// What the bot does about the ceiling monster, in the hall it haunts (exit door at x 8.3, the wardrobe at
// -0.9, the bot crossing the spot that sets it off at 1.5): the cases where running for the door killed, and
// the ones where the door is still the way out.
#include <gtest/gtest.h>

#include <cmath>

#include "run/BotYogi.h"

namespace sh {
namespace {

constexpr float kDoor = 8.3f, kWardrobe = -0.9f, kTrigger = 1.5f;

// A drop that has just begun (a second of fall and a second of standing to come), the bot started by the
// sound that sets it off as well as by the landing to come.
DropperSight Drop(float me, float monster, float frozenFor = dropper::kLandingFright) {
    DropperSight s;
    s.me = me;
    s.monster = monster;
    s.reach = std::abs(monster - me);
    s.untilItRuns = dropper::kFallSeconds + dropper::kStandsAtLeast;
    s.frozenFor = frozenFor;
    s.door = kDoor;
    s.wardrobe = kWardrobe;
    return s;
}

DropperSight Running(float me, float monster, float reach) {
    DropperSight s = Drop(me, monster, 0);
    s.running = true;
    s.untilItRuns = 0;
    s.reach = reach;
    return s;
}

TEST(BotYogi, TakesTheDoorOnlyWhenItIsOutOfReachOnTheWayElseTheWardrobe) {
    struct Case {
        const char* what;
        DropperSight sight;
        DropperMove expected;
    };
    DropperSight noWardrobe = Drop(kTrigger, 6.1f, 0.65f);
    noWardrobe.wardrobe.reset();
    DropperSight standingLong = Drop(kTrigger, 3.5f, 0);
    standingLong.untilItRuns = 0.1f;
    const Case cases[] = {
        // The deaths: it landed between the bot and the door, the bot ran past it and was beside it as it
        // began to run.
        {"lands by the door as the bot crosses the spot", Drop(kTrigger, 6.1f, 0.65f), DropperMove::IntoWardrobe},
        {"lands mid-way to the door", Drop(kTrigger, 4.5f, 0.65f), DropperMove::IntoWardrobe},
        {"out of the wardrobe, it drops on the way", Drop(kWardrobe, 4.0f), DropperMove::IntoWardrobe},
        {"out of the wardrobe, it drops by the door", Drop(kWardrobe, 6.0f), DropperMove::IntoWardrobe},
        {"it stood its time ahead of the bot", standingLong, DropperMove::IntoWardrobe},
        {"it runs at the bot from the door's side", Running(5, 7, 2), DropperMove::IntoWardrobe},
        // The door: it landed behind the bot, or so near that the bot is well past before it runs.
        {"lands behind the bot", Drop(kTrigger, 0, 0.65f), DropperMove::ForTheDoor},
        {"lands just past the bot", Drop(kTrigger, 2.3f, 0.65f), DropperMove::ForTheDoor},
        {"out of the wardrobe, it drops by the wardrobe", Drop(kWardrobe, -0.5f), DropperMove::ForTheDoor},
        {"it runs after the bot from well behind", Running(5, 0, 5), DropperMove::ForTheDoor},
        {"the bot is at the door as it lands beside it", Drop(8.1f, 6.0f), DropperMove::ForTheDoor},
        // With no wardrobe the door is all there is.
        {"no wardrobe in the room", noWardrobe, DropperMove::ForTheDoor},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseAgainstTheDropper(c.sight), c.expected) << c.what;
}

TEST(BotYogi, ItComesNoNearerThanWhereItStartsToRun) {
    // It stands while the bot walks off: the nearest it comes is where the bot was when it set off.
    DropperSight s = Drop(0, -1, 0);
    EXPECT_NEAR(NearestItComes(s, kDoor, 0), 1 + 2 * dropper::kPlayerSpeed, 0.1f);
    // In before it runs: it never comes near.
    EXPECT_GT(NearestItComes(Drop(kTrigger, 3, 0), kWardrobe, dropper::kIntoWardrobe), 100);
    // Passing it as it starts to run: right beside the bot.
    EXPECT_LT(NearestItComes(Drop(kTrigger, 6.1f, 0.65f), kDoor, dropper::kIntoDoor), 0.5f);
}

}  // namespace
}  // namespace sh
