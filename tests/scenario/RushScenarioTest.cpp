// The bot meets the rush in a shipped hall by input alone: heeding the stuttering lamps it waits at the
// wardrobe, hides when the rush is heard and walks on alive; ignoring them it dies in the open.
#include <gtest/gtest.h>

#include "monsters/Rush.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    bool metRush = false;        // a rush was loose in the player's room
    bool hidWhileLoose = false;  // the player was hidden while it was
    BotReport report;
};

// Plays from the home screen until the bot has left the first room, died, or a minute and a half went by.
Outcome PlayFirstRoom(std::uint64_t seed, bool heedWarnings) {
    GameHarness game(seed);
    BotOptions o;
    o.seed = seed;
    o.printRooms = false;
    o.heedWarnings = heedWarnings;
    Bot bot(o);
    Outcome out;
    for (std::int64_t frame = 1; frame <= 90 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        if (game.Find<Rush>()) {
            out.metRush = true;
            const Player* p = GamePlay::instance(*game)->player.get();
            out.hidWhileLoose = out.hidWhileLoose || (p && p->hidden);
        }
        if (bot.report().roomsPassed >= 1 || !bot.report().deaths.empty()) break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    return out;
}

std::uint64_t RushFirstSeed() {
    return FirstSeedWhere(
        [](GamePlay& gp) {
            Room* r = gp.GetRoom(0);
            return r && r->roomMonsterType == EMonster::RoomMonster_Rush;
        },
        "the first room sets a rush loose");
}

TEST(RushScenario, TheBotHidesWhenTheLampsStutterAndWalksOnAlive) {
    const Outcome out = PlayFirstRoom(RushFirstSeed(), true);
    EXPECT_TRUE(out.metRush);
    EXPECT_TRUE(out.hidWhileLoose);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

TEST(RushScenario, ABotThatIgnoresTheWarningDiesByTheRush) {
    const Outcome out = PlayFirstRoom(RushFirstSeed(), false);
    EXPECT_TRUE(out.metRush);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Rush");
    EXPECT_EQ(out.report.roomsPassed, 0);
}

}  // namespace
}  // namespace sh::test
