// The bot meets the rush in a shipped hall by input alone: heeding the stuttering lamps it waits at the
// wardrobe, hides when the rush is heard and walks on alive; ignoring them it dies in the open.
#include <gtest/gtest.h>

#include "monsters/Rush.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    int rushRoom = -1;           // the first room that sets a rush loose, as the run draws its groups
    bool metRush = false;        // a rush was loose in the player's room
    bool hidWhileLoose = false;  // the player was hidden while it was
    BotReport report;
};

// Plays from the home screen until the bot has left the first room that sets a rush loose, died, or a
// minute and a half a room went by. Which room that is shows only as the bot gets there: a group's order is
// drawn when the run reaches it, from dice that the play before has moved.
Outcome PlayPastTheFirstRushRoom(std::uint64_t seed, bool heedWarnings) {
    constexpr int kLastRoom = 22;  // the waking group and the seeker's both hold rush rooms
    GameHarness game(seed);
    BotOptions o;
    o.seed = seed;
    o.printRooms = false;
    o.heedWarnings = heedWarnings;
    Bot bot(o);
    Outcome out;
    for (std::int64_t frame = 1; frame <= (kLastRoom + 1) * 90 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        const GamePlay* gp = GamePlay::instance(*game);
        const Room* room = gp ? gp->currentRoom().get() : nullptr;
        if (out.rushRoom < 0 && room && !room->isTrapRoom() &&
            room->roomMonsterType == EMonster::RoomMonster_Rush)
            out.rushRoom = gp->currentRoomId();
        if (game.Find<Rush>()) {
            out.metRush = true;
            const Player* p = gp->player.get();
            out.hidWhileLoose = out.hidWhileLoose || (p && p->hidden());
        }
        if (!bot.report().deaths.empty()) break;
        if (out.rushRoom >= 0 ? bot.report().roomsPassed > out.rushRoom
                              : bot.report().roomsPassed > kLastRoom)
            break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    return out;
}

constexpr std::uint64_t kSeed = 8;

TEST(RushScenario, TheBotHidesWhenTheLampsStutterAndWalksOnAlive) {
    const Outcome out = PlayPastTheFirstRushRoom(kSeed, true);
    ASSERT_GE(out.rushRoom, 0) << "no rush room in the first groups";
    EXPECT_TRUE(out.metRush);
    EXPECT_TRUE(out.hidWhileLoose);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GT(out.report.roomsPassed, out.rushRoom);
}

TEST(RushScenario, ABotThatIgnoresTheWarningDiesByTheRush) {
    const Outcome out = PlayPastTheFirstRushRoom(kSeed, false);
    ASSERT_GE(out.rushRoom, 0) << "no rush room in the first groups";
    EXPECT_TRUE(out.metRush);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Rush");
    EXPECT_EQ(out.report.roomsPassed, out.rushRoom) << "it dies in the rush's room";
}

}  // namespace
}  // namespace sh::test
