// The bot meets the spiders of a shipped table by input alone: it opens the drawer that lets them out, and,
// stepping aside at each leap, leaves the room through its exit door; a player who stands still where they
// came out is bitten by every one of them, and each spider that bites is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Spider.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    int metAt = -1;    // run position of the room where the spiders came out
    int released = 0;  // spiders seen at once in that room
    int leaps = 0;     // leaps started in that room
    float lost = 0;    // health lost in that room
    float bite = 0;    // what one bite costs
    int left = 0;      // spiders alive when the player left the room or the run ended
    BotReport report;
};

int LiveSpiders(Engine& e, Room* room) {
    int n = 0;
    for (Spider* s : e.scene().FindObjectsOfType<Spider>())
        if (s->currentRoom.get() == room) ++n;
    return n;
}

// The game continues a run saved in a room before the first room with spiders in a table, and the bot plays
// on until it has left the spiders' room or died, at most five rooms. With `standStill` the bot lets go of
// every key when the spiders come out and the player stays where it is.
Outcome Meet(bool standStill) {
    GameHarness game(SeedMeeting(EMonster::Spider));
    Outcome out;
    if (ContinueBeforeFirstRoomOf(game, EMonster::Spider) < 1) return out;
    BotOptions o;
    o.seed = 1;
    o.printRooms = std::getenv("EXPLAIN_BOT") != nullptr;
    Bot bot(o);
    float healthAtMeeting = 0;
    bool driving = true;
    Room* spiderRoom = nullptr;
    std::vector<Spider*> leaping;
    for (std::int64_t frame = 1; frame <= 5 * 90 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        if (driving) bot.BeforeFrame(*game, info);
        game.Frames(1);
        if (driving) bot.AfterFrame(*game, info);
        Player* p = GamePlay::instance(*game)->player.get();
        if (!p) continue;
        if (!spiderRoom && LiveSpiders(*game, p->currentRoom().get()) > 0) {
            spiderRoom = p->currentRoom().get();
            out.metAt = spiderRoom->roomId;
            healthAtMeeting = p->currentHealth();
            if (standStill) {
                driving = false;
                for (SDL_Scancode k : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S})
                    game.KeyUp(k);
            }
        }
        if (spiderRoom && p->currentRoom().get() == spiderRoom) {
            out.released = std::max(out.released, LiveSpiders(*game, spiderRoom));
            std::vector<Spider*> now;
            for (Spider* s : game->scene().FindObjectsOfType<Spider>())
                if (s->stateMachine->Is(s->stateMachine->attackState.get())) now.push_back(s);
            for (Spider* s : now)
                if (std::find(leaping.begin(), leaping.end(), s) == leaping.end()) ++out.leaps;
            leaping = now;
            out.lost = healthAtMeeting - p->currentHealth();
            for (Spider* s : game->scene().FindObjectsOfType<Spider>()) out.bite = s->monsterData.damage;
            out.left = LiveSpiders(*game, spiderRoom);
        }
        if (p->lastKiller() != EMonster::None) break;
        if (spiderRoom && bot.report().highestRoom > out.metAt) break;
        if (standStill && spiderRoom && out.left == 0) break;
        if (!bot.report().deaths.empty()) break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    return out;
}

TEST(SpiderScenario, TheBotStepsAsideFromTheirLeapsAndLeavesTheRoom) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.metAt, 0) << "a table of the run lets spiders out";
    EXPECT_GE(out.released, 2);
    EXPECT_GT(out.leaps, 0) << "they leapt at the bot";
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_LT(out.lost, out.bite * static_cast<float>(out.leaps)) << "not every leap bit";
    EXPECT_GT(out.report.highestRoom, out.metAt) << "and the bot went on through its exit door";
}

TEST(SpiderScenario, APlayerWhoStandsStillIsBittenByEveryOne) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.metAt, 0);
    ASSERT_GE(out.released, 2);
    EXPECT_EQ(out.left, 0) << "each bite is the spider's last";
    EXPECT_FLOAT_EQ(out.lost, out.bite * static_cast<float>(out.released));
}

}  // namespace
}  // namespace sh::test
