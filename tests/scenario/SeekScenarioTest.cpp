// The bot meets the seeker in a shipped hall by input alone: running from it through the exit door and
// doubling back once it follows, it loses it and lives; carrying on searching, it is struck down.
#include <gtest/gtest.h>

#include "monsters/Seek.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "scenario/BotPlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

struct Outcome {
    bool metSeek = false;   // a seeker was loose
    bool seekGone = false;  // and later gave up
    BotReport report;
};

// Until the seeker has given up and the bot has passed a room, the bot died, or two minutes went by. The run
// is the one the other meetings pick (no other monster on the way to the kind) rather than a fixed number,
// whose hall after the corridor changes whenever the seeker's group changes its halls.
Outcome PlayUntilTheSeekerIsDone(bool heedWarnings) {
    static const std::uint64_t seed = SeedMeeting(EMonster::RoomMonster_Seek);
    Outcome out;
    out.report = ContinueAtFirstRoomOf(
        EMonster::RoomMonster_Seek, seed, heedWarnings, 120, [&](Engine& engine, const BotReport& r) {
            const bool loose = engine.scene().FindObjectOfType<SeekMon>() != nullptr;
            out.metSeek = out.metSeek || loose;
            out.seekGone = out.metSeek && !loose;
            return !r.deaths.empty() || (out.seekGone && r.roomsPassed >= 1);
        });
    return out;
}

TEST(SeekScenario, TheBotRunsThroughADoorDoublesBackAndLosesIt) {
    const Outcome out = PlayUntilTheSeekerIsDone(true);
    EXPECT_TRUE(out.metSeek);
    EXPECT_TRUE(out.seekGone);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

TEST(SeekScenario, ABotThatKeepsSearchingIsStruckDown) {
    const Outcome out = PlayUntilTheSeekerIsDone(false);
    EXPECT_TRUE(out.metSeek);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Seek");
    EXPECT_LE(out.report.roomsPassed, 1) << "it follows through one door at most";
}

}  // namespace
}  // namespace sh::test
