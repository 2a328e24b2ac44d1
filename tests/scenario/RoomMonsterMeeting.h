#pragma once
// The bot meets a room's own monster where the shipped run sets it loose: the game starts in the room
// before the first room whose monster is of the kind, and the bot walks in by the door as a player does.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {

// The first main room of the run whose own monster is `kind` (building the groups on the way), or -1.
inline int FirstRoomOf(GamePlay& gp, EMonster kind, int last = 60) {
    for (int id = 1; id <= last; ++id) {
        Room* r = BuildUpTo(gp, id);
        if (!r) return -1;
        if (r->roomMonsterType() == kind) return id;
    }
    return -1;
}

struct Meeting {
    int room = -1;         // run position of the monster's room
    float healthLost = 0;  // in that room
    BotReport report;
    EMonster killer = EMonster::None;
    bool leftRoom = false;  // through the monster's room's exit door alive
};

// Plays until the bot has left the monster's room or died, at most three minutes of game time.
// `arrived` runs once the game stands in the room before; `inRoom` every frame the player spends in the
// monster's room. EXPLAIN_BOT in the environment prints the bot's rooms.
inline Meeting MeetRoomMonster(EMonster kind, bool heedWarnings,
                               const std::function<void(GameHarness&)>& arrived,
                               const std::function<void(GameHarness&, Player&)>& inRoom) {
    GameHarness game(1);
    Meeting out;
    if (!game.startError().empty()) return out;
    game.Frames(2);
    KeyDriver drive{game};
    game.PressPlay();
    game.Frames(2);
    out.room = FirstRoomOf(drive.gp(), kind);
    if (out.room < 1) return out;
    drive.StartIn(out.room - 1);
    if (arrived) arrived(game);
    BotOptions o;
    o.seed = 1;
    o.printRooms = std::getenv("EXPLAIN_BOT") != nullptr;
    o.heedWarnings = heedWarnings;
    Bot bot(o);
    float healthIn = -1;
    for (std::int64_t frame = 1; frame <= 180 * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        GamePlay& gp = drive.gp();
        Player& p = drive.player();
        if (p.lastKiller() != EMonster::None) break;
        if (gp.currentRoomId() > out.room) {
            out.leftRoom = true;
            break;
        }
        if (gp.currentRoomId() != out.room || !p.currentRoom() || p.currentRoom()->isTrapRoom()) continue;
        if (healthIn < 0) healthIn = p.currentHealth();
        out.healthLost = healthIn - p.currentHealth();
        if (inRoom) inRoom(game, p);
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    out.killer = drive.player().lastKiller();
    return out;
}

// A picture of the moment, for a look by eye, when STILLHOUSE_SCREENS_PNG names a folder.
inline void SnapMeeting(GameHarness& game, const std::string& name) {
    if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG"))
        game.Screenshot(std::string(dir) + "/" + name + ".png");
}

}  // namespace sh::test
