// The bot meets the lurker in a shipped room of the early run by input alone: turning round to its screech
// it walks on unharmed; a player who stops there and never turns is struck down.
#include <gtest/gtest.h>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Screech.h"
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
    int metAt = -1;          // run position of the room where the lurker was met
    bool screeched = false;  // it warned while the player was in its room
    bool struck = false;     // the player lost health in its room
    BotReport report;
    EMonster killer = EMonster::None;
    bool deathScreen = false;
};

// The game continues a run saved in a room before the lurker's first room, and the bot plays on until it has
// left that room or died, at most five rooms. With `standStill` the bot lets go of every key at the lurker's
// first screech and the player waits.
Outcome Meet(bool standStill) {
    GameHarness game(SeedMeeting(EMonster::RoomMonster_Creech));
    Outcome out;
    if (ContinueBeforeFirstRoomOf(game, EMonster::RoomMonster_Creech) < 1) return out;
    BotOptions o;
    o.seed = 1;
    o.printRooms = false;
    Bot bot(o);
    float healthAtMeeting = 0;
    bool driving = true;
    for (std::int64_t frame = 1; frame <= 5 * 90 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        if (driving) bot.BeforeFrame(*game, info);
        game.Frames(1);
        if (driving) bot.AfterFrame(*game, info);
        Player* p = GamePlay::instance(*game)->player.get();
        Screech* s = game.Find<Screech>();
        if (s && p && s->currentRoom.get() == p->currentRoom().get()) {
            if (out.metAt < 0) {
                out.metAt = p->currentRoom()->roomId;
                healthAtMeeting = p->currentHealth();
            }
            MonsterStateMachine& sm = *s->stateMachine;
            if (sm.Is(sm.attackState.get()) && !out.screeched && standStill) {
                driving = false;
                for (SDL_Scancode k : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S})
                    game.KeyUp(k);
            }
            out.screeched = out.screeched || sm.Is(sm.attackState.get());
            out.struck = out.struck || p->currentHealth() < healthAtMeeting;
        }
        if (p && p->lastKiller() != EMonster::None) break;
        if (out.metAt >= 0 && bot.report().highestRoom > out.metAt) break;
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

TEST(ScreechScenario, TheBotTurnsToItsScreechAndWalksOnUnharmed) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.metAt, 0) << "the lurker is loose in a room of the run";
    EXPECT_TRUE(out.screeched);
    EXPECT_FALSE(out.struck);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GT(out.report.highestRoom, out.metAt) << "and the bot went on through its exit door";
}

TEST(ScreechScenario, APlayerWhoNeverTurnsRoundIsStruckDown) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.metAt, 0);
    EXPECT_TRUE(out.screeched);
    EXPECT_TRUE(out.struck);
    EXPECT_EQ(out.killer, EMonster::RoomMonster_Creech);
    EXPECT_TRUE(out.deathScreen);
}

}  // namespace
}  // namespace sh::test
