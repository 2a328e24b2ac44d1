// The bot meets the blind listener in a shipped dark hall by input alone: heeding it - off the spot it heard,
// then still until it gives up (standing still as the listener gets to the spot), out of its way
// when it wanders near, and waiting for it to pass rather than walking up to it - it searches the hall and
// walks on alive, over several runs of the house; paying it no mind it is heard, caught and beaten to death.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/MonsterStatus.h"
#include "monsters/Figure.h"
#include "platform/Display.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "scenario/BotPlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

struct Outcome {
    bool met = false;    // a listener stood in the player's room
    bool heard = false;  // and ran to a step it heard
    // Its runs to a heard step that ended, and how many of them found the player standing still.
    int runsEnded = 0, stillAtRunsEnd = 0;
    BotReport report;
};

// The bot continues a run saved in the first hall of the dark that holds a listener until it has died, left
// the hall (when it heeds the listener: a bot that does not may slip past one and walks on to the next
// listener in the dark), or three minutes went by.
Outcome PlayTheListenersHall(std::uint64_t seed, bool heed) {
    Outcome out;
    int heardFrames = 0;
    bool running = false;
    Vector2 playerWas;
    out.report = ContinueAtFirstRoomOf(
        EMonster::RoomMonster_Figure, seed, heed, 180, [&](Engine& engine, const BotReport& r) {
            if (const Figure* f = engine.scene().FindObjectOfType<Figure>();
                f && f->player() && f->currentRoom == f->player()->currentRoom()) {
                out.met = true;
                // A picture of its first run to a heard step, for a look by eye, when
                // STILLHOUSE_SCREENS_PNG names a folder.
                if (f->hasHeard() && ++heardFrames == 40 && std::getenv("STILLHOUSE_SCREENS_PNG"))
                    if (Display* d = engine.GetSystem<Display>())
                        d->SaveScreenshot(std::string(std::getenv("STILLHOUSE_SCREENS_PNG")) + "/figure_" +
                                          (heed ? "heeded_" : "unheeded_") + std::to_string(seed) + ".png");
                out.heard = out.heard || f->hasHeard();
                const bool runs = f->status && f->status->currentState == EMonsterState::chase;
                const Vector2 at = f->player()->position();
                if (running && !runs) {
                    ++out.runsEnded;
                    if (Vector2::Distance(at, playerWas) < 0.001f) ++out.stillAtRunsEnd;
                }
                running = runs;
                playerWas = at;
            }
            return (heed && r.roomsPassed >= 1) || !r.deaths.empty();
        });
    return out;
}

// Each seed lays out the dark differently: another hall, other pieces to search, another wander.
class FigureScenario : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(FigureScenario, TheBotKeepsOutOfTheListenersWayAndWalksOnAlive) {
    const Outcome out = PlayTheListenersHall(GetParam(), true);
    EXPECT_TRUE(out.met);
    EXPECT_TRUE(out.heard) << "searching a hall, the bot is heard at least once";
    // Off the spot it was heard on, the bot keeps still: the listener finds it standing at least every other
    // run (cornered by a wall, it may still be on its way off the spot).
    EXPECT_GE(out.runsEnded, 1);
    EXPECT_GE(2 * out.stillAtRunsEnd, out.runsEnded) << out.stillAtRunsEnd << " of " << out.runsEnded;
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FigureScenario, ::testing::Values(3, 5, 8, 13));

TEST(FigureScenarioUnheeded, ABotThatPaysItNoMindIsHeardCaughtAndKilled) {
    const Outcome out = PlayTheListenersHall(SeedMeeting(EMonster::RoomMonster_Figure), false);
    EXPECT_TRUE(out.met);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Figure");
}

}  // namespace
}  // namespace sh::test
