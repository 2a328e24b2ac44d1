// The bot meets the seeker in a shipped hall by input alone: running from it through the exit door and
// doubling back once it follows, it loses it and lives; carrying on searching, it is struck down.
#include <gtest/gtest.h>

#include "monsters/Seek.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    bool metSeek = false;   // a seeker was loose
    bool seekGone = false;  // and later gave up
    BotReport report;
};

// Plays from the home screen until the seeker has given up and the bot has passed a room, the bot died,
// or two minutes went by.
Outcome PlayUntilTheSeekerIsDone(std::uint64_t seed, bool heedWarnings) {
    GameHarness game(seed);
    BotOptions o;
    o.seed = seed;
    o.printRooms = false;
    o.heedWarnings = heedWarnings;
    Bot bot(o);
    Outcome out;
    for (std::int64_t frame = 1; frame <= 120 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        const bool loose = game.Find<SeekMon>() != nullptr;
        out.metSeek = out.metSeek || loose;
        out.seekGone = out.metSeek && !loose;
        if (!bot.report().deaths.empty() || (out.seekGone && bot.report().roomsPassed >= 1)) break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    return out;
}

std::uint64_t SeekFirstSeed() {
    return FirstSeedWhere(
        [](GamePlay& gp) {
            Room* r = gp.GetRoom(0);
            return r && r->roomMonsterType == EMonster::RoomMonster_Seek;
        },
        "the first room lets a seeker rise");
}

TEST(SeekScenario, TheBotRunsThroughADoorDoublesBackAndLosesIt) {
    const Outcome out = PlayUntilTheSeekerIsDone(SeekFirstSeed(), true);
    EXPECT_TRUE(out.metSeek);
    EXPECT_TRUE(out.seekGone);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

TEST(SeekScenario, ABotThatKeepsSearchingIsStruckDown) {
    const Outcome out = PlayUntilTheSeekerIsDone(SeekFirstSeed(), false);
    EXPECT_TRUE(out.metSeek);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Seek");
    EXPECT_EQ(out.report.roomsPassed, 0);
}

}  // namespace
}  // namespace sh::test
