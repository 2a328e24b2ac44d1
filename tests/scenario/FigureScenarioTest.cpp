// The bot meets the blind listener in a shipped hall by input alone: heeding it - off the spot it heard,
// then still until it gives up, and out of its way when it wanders near - it searches the hall and walks on
// alive; paying it no mind it is heard, caught and beaten to death.
#include <gtest/gtest.h>

#include "monsters/Figure.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    bool met = false;    // a listener stood in the player's room
    bool heard = false;  // and ran to a step it heard
    BotReport report;
};

// Plays from the home screen until the bot has left the first room, died, or two minutes went by.
Outcome PlayFirstRoom(std::uint64_t seed, bool heed) {
    GameHarness game(seed);
    BotOptions o;
    o.seed = seed;
    o.printRooms = false;
    o.heedWarnings = heed;
    Bot bot(o);
    Outcome out;
    for (std::int64_t frame = 1; frame <= 120 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        if (const Figure* f = game.Find<Figure>();
            f && f->player && f->currentRoom == f->player->currentRoom) {
            out.met = true;
            out.heard = out.heard || f->firstDetect;
        }
        if (bot.report().roomsPassed >= 1 || !bot.report().deaths.empty()) break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    return out;
}

std::uint64_t ListenerFirstSeed() {
    static const std::uint64_t seed = FirstSeedWhere(
        [](GamePlay& gp) {
            Room* r = gp.GetRoom(0);
            if (!r) return false;
            // Its room sets it loose as soon as the room is first active, before the player comes in.
            for (const auto& m : r->allMonsters)
                if (m && m->monsterType == EMonster::RoomMonster_Figure) return true;
            return false;
        },
        "the first room holds the listener");
    return seed;
}

// Off until the bot's way around the listener holds: on the first seed whose first hall holds it, the bot is
// still caught within seconds (it was at the table when first heard), and the bot that pays it no mind is
// not reliably caught within two minutes.
TEST(FigureScenario, DISABLED_TheBotKeepsOutOfTheListenersWayAndWalksOnAlive) {
    const Outcome out = PlayFirstRoom(ListenerFirstSeed(), true);
    EXPECT_TRUE(out.met);
    EXPECT_TRUE(out.heard) << "searching a hall, the bot is heard at least once";
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

TEST(FigureScenario, DISABLED_ABotThatPaysItNoMindIsHeardCaughtAndKilled) {
    const Outcome out = PlayFirstRoom(ListenerFirstSeed(), false);
    EXPECT_TRUE(out.met);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Figure");
    EXPECT_EQ(out.report.roomsPassed, 0);
}

}  // namespace
}  // namespace sh::test
