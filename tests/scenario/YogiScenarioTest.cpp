// The bot meets the ceiling monster in a shipped hall by input alone: running for the exit door as soon as
// it drops, it walks on alive; a player who stands where it dropped is knocked down and beaten to death.
#include <gtest/gtest.h>

#include <cstdlib>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Yogi.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"

namespace sh::test {
namespace {

struct Outcome {
    int metAt = -1;        // run position of the room where it dropped on the player
    bool knocked = false;  // the player was knocked down
    BotReport report;
    EMonster killer = EMonster::None;
    bool deathScreen = false;
    bool leftHall = false;  // through its exit door alive
};

// The game continues a run saved in a room before the ceiling monster's first hall, and the bot plays on
// until it has left that hall or died, at most five minutes. With `standStill` the bot lets go of every
// key as the monster lands.
Outcome Meet(bool standStill) {
    GameHarness game(SeedMeeting(EMonster::RoomMonster_Yogi));
    Outcome out;
    const int hall = ContinueBeforeFirstRoomOf(game, EMonster::RoomMonster_Yogi);
    if (hall < 1) return out;
    BotOptions o;
    o.seed = 1;
    o.printRooms = std::getenv("EXPLAIN_BOT") != nullptr;
    Bot bot(o);
    bool driving = true;
    for (std::int64_t frame = 1; frame <= 300 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        if (driving) bot.BeforeFrame(*game, info);
        game.Frames(1);
        if (driving) bot.AfterFrame(*game, info);
        GamePlay& gp = *GamePlay::instance(*game);
        Player* p = gp.player.get();
        YogaMaster* y = game.Find<YogaMaster>();
        if (y && p && y->currentRoom.get() == p->currentRoom().get()) {
            MonsterStateMachine& sm = *y->stateMachine;
            if (out.metAt < 0) out.metAt = p->currentRoom()->roomId;
            if (standStill && driving && sm.Is(sm.idleState.get())) {
                driving = false;
                for (SDL_Scancode k : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S})
                    game.KeyUp(k);
            }
            out.knocked = out.knocked || p->pepsi();
        }
        if (p && p->lastKiller() != EMonster::None) break;
        if (gp.currentRoomId() > hall) {
            out.leftHall = true;
            break;
        }
        if (!bot.report().deaths.empty()) break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    out.killer = GamePlay::instance(*game)->player->lastKiller();
    if (out.killer != EMonster::None) {
        game.Frames(60);
        PepsiUI* ui = game.Find<PepsiUI>();
        out.deathScreen = ui && ui->isOpen();
    }
    return out;
}

TEST(YogiScenario, TheBotRunsForTheDoorWhenItDropsAndWalksOnAlive) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.metAt, 0) << "the ceiling monster drops in its hall";
    EXPECT_FALSE(out.knocked);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_TRUE(out.leftHall) << "and the bot went on through its exit door";
}

TEST(YogiScenario, APlayerWhoStandsWhereItDroppedIsBeatenToDeath) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.metAt, 0);
    EXPECT_TRUE(out.knocked);
    EXPECT_EQ(out.killer, EMonster::RoomMonster_Yogi);
    EXPECT_TRUE(out.deathScreen);
}

}  // namespace
}  // namespace sh::test
