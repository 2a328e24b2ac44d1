// The bot meets the blocker in the shipped library where it is set loose, coming in by the door as a
// player does: it steps into the wardrobe, the blocker falls asleep, and the bot searches the room and goes
// on unharmed. A bot that pays it no heed is worn down by its blows where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "monsters/Halt.h"
#include "monsters/MonsterStateMachine.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

// The first main room of the run that sets the blocker loose (building the groups on the way), or -1.
int FirstHaltRoom(GamePlay& gp, int last = 60) {
    for (int id = 1; id <= last; ++id) {
        Room* r = BuildUpTo(gp, id);
        if (!r) return -1;
        if (r->roomMonsterType == EMonster::RoomMonster_Halt) return id;
    }
    return -1;
}

struct Outcome {
    int haltRoom = -1;
    bool met = false;         // it came on in the player's room
    bool hidFromIt = false;   // the player was hidden while it was loose in the room
    bool sleptAfter = false;  // asleep in its room once the player came out
    float healthLost = 0;     // in its room
    BotReport report;
    EMonster killer = EMonster::None;
};

// From the room before the blocker's, the bot plays until it has left the blocker's room or died, at most
// three minutes of game time.
Outcome Meet(bool heedWarnings) {
    GameHarness game(1);
    Outcome out;
    if (!game.startError().empty()) return out;
    game.Frames(2);
    KeyDriver drive{game};
    game.PressPlay();
    game.Frames(2);
    out.haltRoom = FirstHaltRoom(drive.gp());
    if (out.haltRoom < 1) return out;
    drive.StartIn(out.haltRoom - 1);
    BotOptions o;
    o.seed = 1;
    o.printRooms = std::getenv("HALT_DEBUG") != nullptr;
    o.heedWarnings = heedWarnings;
    Bot bot(o);
    float healthIn = -1;
    bool snapped = false;
    for (std::int64_t frame = 1; frame <= 180 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        GamePlay& gp = drive.gp();
        Player& p = drive.player();
        if (gp.currentRoomId > out.haltRoom || p.lastKiller != EMonster::None) break;
        if (gp.currentRoomId != out.haltRoom || !p.currentRoom || p.currentRoom->isTrapRoom()) continue;
        if (healthIn < 0) healthIn = p.currentHealth;
        out.healthLost = healthIn - p.currentHealth;
        Halt* h = game.Find<Halt>();
        if (!h || h->currentRoom.get() != p.currentRoom.get()) continue;
        MonsterStateMachine& sm = *h->stateMachine;
        const bool comingOn = sm.Is(sm.chaseState.get()) || sm.Is(sm.appearState.get());
        out.met = out.met || comingOn;
        out.hidFromIt = out.hidFromIt || (out.met && p.hidden);
        out.sleptAfter = out.hidFromIt && !p.hidden && sm.Is(sm.idleState.get());
        if (comingOn && !snapped && std::abs(h->position().x - p.position().x) < 3.5f) {
            snapped = true;
            if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG"))
                game.Screenshot(std::string(dir) + "/halt_encounter.png");
        }
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    out.killer = drive.player().lastKiller;
    return out;
}

TEST(HaltScenario, TheBotSendsItToSleepFromAWardrobeAndWalksOnUnharmed) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.haltRoom, 1) << "the blocker is loose in a room of the run";
    EXPECT_TRUE(out.met);
    EXPECT_TRUE(out.hidFromIt);
    EXPECT_TRUE(out.sleptAfter);
    EXPECT_EQ(out.healthLost, 0);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 2) << "through the blocker's exit door too";
}

TEST(HaltScenario, ABotThatPaysItNoHeedIsWornDown) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.haltRoom, 1);
    EXPECT_TRUE(out.met);
    EXPECT_GT(out.healthLost, 0);
    EXPECT_EQ(out.killer, EMonster::RoomMonster_Halt);
}

}  // namespace
}  // namespace sh::test
