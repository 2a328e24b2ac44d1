// The bot meets the blind listener in a shipped dark hall by input alone: heeding it - off the spot it heard,
// then still until it gives up, and out of its way when it wanders near - it searches the hall and walks on
// alive; paying it no mind it is heard, caught and beaten to death.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    BotReport report;
};

// The bot continues a run saved in the first hall of the dark that holds a listener until it has died, left
// the hall (when it heeds the listener: a bot that does not may slip past one and walks on to the next
// listener in the dark), or three minutes went by.
Outcome PlayTheListenersHall(bool heed) {
    static const std::uint64_t seed = SeedMeeting(EMonster::RoomMonster_Figure);
    Outcome out;
    int heardFrames = 0;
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
                                          (heed ? "heeded" : "unheeded") + ".png");
                out.heard = out.heard || f->hasHeard();
            }
            return (heed && r.roomsPassed >= 1) || !r.deaths.empty();
        });
    return out;
}

TEST(FigureScenario, TheBotKeepsOutOfTheListenersWayAndWalksOnAlive) {
    const Outcome out = PlayTheListenersHall(true);
    EXPECT_TRUE(out.met);
    EXPECT_TRUE(out.heard) << "searching a hall, the bot is heard at least once";
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

TEST(FigureScenario, ABotThatPaysItNoMindIsHeardCaughtAndKilled) {
    const Outcome out = PlayTheListenersHall(false);
    EXPECT_TRUE(out.met);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Figure");
}

}  // namespace
}  // namespace sh::test
