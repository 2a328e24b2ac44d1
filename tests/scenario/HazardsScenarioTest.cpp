// The bot meets the black hand and the bone fires in their shipped hall by input alone, in a run continued
// there: it walks round the fires, waits at an end of the floor for the hand to turn away, crosses its line
// and leaves by the exit door unburnt; a player who stops in the hand's line is grabbed and killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "monsters/BlackHand.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"

namespace sh::test {
namespace {

constexpr const char* kHall = "hand_hall(Clone)";

// Saves a run standing in the hall of the hand (building the groups up to it) and starts the game again on
// that save, at the home screen; the hall's run position, or -1.
int ContinueInTheHall(GameHarness& game) {
    game.Frames(2);
    GamePlay& gp = *GamePlay::instance(*game);
    int at = -1;
    for (int id = 0; id < gp.totalRooms() && at < 0; ++id)
        if (Room* r = BuildUpTo(gp, id); r && r->gameObject().name == kHall) at = id;
    if (at < 0 || !gp.gameStatus() || !gp.gameStatus()->playerStatus) return -1;
    gp.gameStatus()->playerStatus->currentRoomId = at;
    gp.SaveStatus();
    game.Restart();
    game.Frames(2);
    return at;
}

struct Outcome {
    int hall = -1;
    bool met = false;   // a black hand swept the player's room
    int crossings = 0;  // times the player went from one side of its line to the other
    float lowestHealth = 100;
    BotReport report;
    int leftTo = -1;  // the room the player went on to
};

TEST(HazardsScenario, TheBotTimesTheHandWalksRoundTheFiresAndLeavesUnhurt) {
    GameHarness game(2);
    ASSERT_EQ(game.startError(), "");
    Outcome out;
    out.hall = ContinueInTheHall(game);
    ASSERT_GE(out.hall, 0) << "the run holds the hall of the hand";
    BotOptions o;
    o.seed = 2;
    o.printRooms = false;
    Bot bot(o);
    int side = 0;
    bool snapped = false;
    for (std::int64_t frame = 1; frame <= 180 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        GamePlay& gp = *GamePlay::instance(*game);
        Player& p = *gp.player;
        if (gp.currentRoomId() > out.hall) {
            out.leftTo = gp.currentRoomId();
            break;
        }
        if (!bot.report().deaths.empty()) break;
        const BlackHand* hand = game.Find<BlackHand>();
        if (!hand || hand->currentRoom != p.currentRoom()) continue;
        out.met = true;
        out.lowestHealth = std::min(out.lowestHealth, p.currentHealth());
        const int now = p.position().x < hand->position().x ? -1 : 1;
        if (side != 0 && now != side) {
            ++out.crossings;
            if (!snapped) {
                snapped = true;
                if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG"))
                    game.Screenshot(std::string(dir) + "/blackhand_crossing.png");
            }
        }
        side = now;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    EXPECT_TRUE(out.met);
    EXPECT_GE(out.crossings, 1) << "its line runs across the way to the exit door";
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_EQ(out.lowestHealth, 100) << "round the fires, not through them";
    EXPECT_EQ(out.leftTo, out.hall + 1) << "and on through the exit door";
}

TEST(HazardsScenario, APlayerWhoStopsInTheHandsLineIsGrabbedAndKilled) {
    GameHarness game(2);
    ASSERT_EQ(game.startError(), "");
    ASSERT_GE(ContinueInTheHall(game), 0);
    game.TapPlay();
    game.Frames(60);
    GamePlay& gp = *GamePlay::instance(*game);
    Player& p = *gp.player;
    const BlackHand* hand = game.Find<BlackHand>();
    ASSERT_TRUE(hand && hand->currentRoom == p.currentRoom());
    // Walk right along the back of the floor (the fire there stands beyond the hand) up to its line.
    game.KeyDown(SDL_SCANCODE_W);
    game.Frames(60);
    game.KeyUp(SDL_SCANCODE_W);
    game.KeyDown(SDL_SCANCODE_D);
    for (int f = 0; f < 10 * 60 && p.position().x < hand->position().x; ++f) game.Frames(1);
    game.KeyUp(SDL_SCANCODE_D);
    for (int f = 0; f < 10 * 60 && p.lastKiller() == EMonster::None; ++f) game.Frames(1);
    EXPECT_EQ(p.lastKiller(), EMonster::BlackHand);
    game.Frames(60);
    PepsiUI* ui = game.Find<PepsiUI>();
    EXPECT_TRUE(ui && ui->isOpen());
}

}  // namespace
}  // namespace sh::test
