// The bot meets the rush in a shipped hall by input alone: heeding the stuttering lamps it waits at the
// wardrobe, hides when the rush is heard and walks on alive; ignoring them it dies in the open.
#include <gtest/gtest.h>

#include "monsters/Rush.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "scenario/BotPlay.h"

namespace sh::test {
namespace {

struct Outcome {
    bool metRush = false;        // a rush was loose in the player's room
    bool hidWhileLoose = false;  // the player was hidden while it was
    BotReport report;
};

// Plays from the home screen until the bot has left the first room, died, or a minute and a half went by.
Outcome PlayFirstRoom(bool heedWarnings) {
    const std::uint64_t seed =
        FirstSeedWhereTheFirstRoomHas(EMonster::RoomMonster_Rush, "the first room sets a rush loose");
    Outcome out;
    out.report = PlayWithBot(seed, heedWarnings, 90, [&](Engine& engine, const BotReport& r) {
        if (engine.scene().FindObjectOfType<Rush>()) {
            out.metRush = true;
            const Player* p = GamePlay::instance(engine)->player.get();
            out.hidWhileLoose = out.hidWhileLoose || (p && p->hidden);
        }
        return r.roomsPassed >= 1 || !r.deaths.empty();
    });
    return out;
}

TEST(RushScenario, TheBotHidesWhenTheLampsStutterAndWalksOnAlive) {
    const Outcome out = PlayFirstRoom(true);
    EXPECT_TRUE(out.metRush);
    EXPECT_TRUE(out.hidWhileLoose);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
}

TEST(RushScenario, ABotThatIgnoresTheWarningDiesByTheRush) {
    const Outcome out = PlayFirstRoom(false);
    EXPECT_TRUE(out.metRush);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Rush");
    EXPECT_EQ(out.report.roomsPassed, 0);
}

}  // namespace
}  // namespace sh::test
