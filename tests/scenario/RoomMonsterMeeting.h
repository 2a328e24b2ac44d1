#pragma once
// The bot meets a monster where the shipped run sets it loose: the game continues a run saved a room or so
// before the first room that holds the kind, with no other monster on the way, and the bot walks in by the
// door as a player does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "player/Player.h"
#include "rooms/Door.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {

// The first main room of the run that sets a monster of `kind` loose (building the groups on the way), or -1.
inline int FirstRoomOf(GamePlay& gp, EMonster kind, int last = 100) {
    for (int id = 1; id <= last; ++id) {
        Room* r = BuildUpTo(gp, id);
        if (!r) return -1;
        const std::vector<EMonster> kinds = r->MonsterKinds();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return id;
    }
    return -1;
}

// The room a meeting with the first room of a kind, `room`, starts from: the nearest before it whose exit door
// is not a locked steel one, so that what opens the steel doors between (a painting from the store, say) is
// found on the way as a player finds it.
inline int StartBefore(GamePlay& gp, int room) {
    int start = room - 1;
    for (int back = 0; back < 4 && start > 0; ++back, --start) {
        const Room* r = gp.GetRoom(start);
        if (!r || !r->exitDoor || !r->exitDoor->locked || r->exitDoor->isWoodDoor) break;
    }
    return start;
}

// A seed whose run sets `kind` loose in some room and holds no monster in the rooms walked on the way there
// from StartBefore, so that the meeting is with that kind alone.
inline std::uint64_t SeedMeeting(EMonster kind) {
    return FirstSeedWhere(
        [&](GamePlay& gp) {
            const int room = FirstRoomOf(gp, kind);
            if (room < 1) return false;
            for (int r = StartBefore(gp, room); r < room; ++r)
                if (!gp.GetRoom(r)->MonsterKinds().empty()) return false;
            return true;
        },
        "the rooms walked to the kind's first room hold no monster");
}

// Play pressed on a new game, the run moved on by its own calls to the room StartBefore gives and saved
// there, then the game quit and "continue" pressed: the player stands in that room as one who quit there
// would, without walking the rooms before it. The first room of `kind`, or -1.
inline int ContinueBeforeFirstRoomOf(GameHarness& game, EMonster kind) {
    if (!game.startError().empty()) return -1;
    game.Frames(2);
    game.PressPlay();
    game.Frames(2);
    KeyDriver drive{game};
    GamePlay& gp = drive.gp();
    const int room = FirstRoomOf(gp, kind);
    if (room < 1) return -1;
    const int start = StartBefore(gp, room);
    drive.StartIn(start);
    gp.SaveStatus();
    game.Restart();
    if (!game.startError().empty()) return -1;
    game.Frames(2);
    if (GamePlay::instance(*game)->playButtonText() != "continue") return -1;
    game.PressPlay();
    game.Frames(2);
    return GamePlay::instance(*game)->currentRoomId() == start ? room : -1;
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
    GameHarness game(SeedMeeting(kind));
    Meeting out;
    out.room = ContinueBeforeFirstRoomOf(game, kind);
    if (out.room < 1) return out;
    KeyDriver drive{game};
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
