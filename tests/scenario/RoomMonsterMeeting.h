#pragma once
// The bot meets a monster in its room by input alone and plays on until it has left that room through its
// exit door, died, or the time is up. A room's own monster is met where the shipped run sets it loose: the
// game starts in the room before, and the bot walks in by the door as a player does. A monster the level
// data places in its room is met from mid-floor there, the run moved on to it as the debug start does.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "monsters/MonsterStateMachine.h"
#include "monsters/PlacedMonster.h"
#include "player/Player.h"
#include "rooms/Door.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/BotPlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"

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
        if (!r || !r->exitDoor || !r->exitDoor->locked() || r->exitDoor->def.isWoodDoor) break;
    }
    return start;
}

// Whether the run sets `kind` loose in some room and holds no monster in the rooms walked on the way there
// from StartBefore, so that the meeting is with that kind alone.
inline bool MeetsAlone(GamePlay& gp, EMonster kind) {
    const int room = FirstRoomOf(gp, kind);
    if (room < 1) return false;
    for (int r = StartBefore(gp, room); r < room; ++r)
        if (!gp.GetRoom(r)->MonsterKinds().empty()) return false;
    return true;
}

// The first seed whose run meets `kind` alone.
inline std::uint64_t SeedMeeting(EMonster kind) {
    return FirstSeedWhere([&](GamePlay& gp) { return MeetsAlone(gp, kind); },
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
    bool leftRoom = false;     // through the monster's room's exit door alive
    bool woke = false;         // a placed monster left its sleep while the player was in its room
    bool deathScreen = false;  // up a second after a death, for a monster met on the way
};

// Each frame the player spends alive in the monster's room.
using InTheRoom = std::function<void(GameHarness&, Player&)>;

// What a scenario watches in a meeting; each part may be left out.
struct MeetingWatch {
    // When the monster's room is not known beforehand: the first main room where this holds is it.
    std::function<bool(GameHarness&, Player&)> metHere;
    InTheRoom inRoom;
    // In the monster's room, once this holds, the bot lets go of every key for good and the player waits.
    std::function<bool(GameHarness&, Player&)> letGoWhen;
    // Ends the play early.
    std::function<bool()> done;
};

// From where `game` stands the bot plays until it has gone on past the monster's room (at run position
// `out.room`, or found by `watch.metHere`), died, passed `rooms` rooms, or `seconds` of game time went by.
inline void BotPlaysThrough(GameHarness& game, std::uint64_t seed, bool heedWarnings, double seconds,
                            Meeting& out, const MeetingWatch& watch, int rooms = 1000) {
    BotAtTheControls bot(game, seed, heedWarnings);
    float healthIn = -1;
    while (bot.Next(seconds)) {
        const BotReport& r = bot.report();
        if (out.room >= 0 && r.highestRoom > out.room) {
            out.leftRoom = true;
            break;
        }
        if (r.roomsPassed >= rooms) break;
        GamePlay& gp = *GamePlay::instance(*game);
        Player* p = gp.player.get();
        if (p && p->lastKiller() != EMonster::None) {
            // Driving, the bot sees the death on its next look and ends its play; a bot that let go never
            // looks again.
            if (!bot.driving()) break;
            continue;
        }
        if (!p || !p->currentRoom() || p->currentRoom()->isTrapRoom()) continue;
        if (out.room < 0 && watch.metHere && watch.metHere(game, *p)) out.room = gp.currentRoomId();
        if (out.room < 0 || gp.currentRoomId() != out.room) continue;
        if (healthIn < 0) healthIn = p->currentHealth();
        out.healthLost = healthIn - p->currentHealth();
        if (bot.driving() && watch.letGoWhen && watch.letGoWhen(game, *p)) bot.LetGo();
        if (watch.inRoom) watch.inRoom(game, *p);
        if (watch.done && watch.done()) break;
    }
    out.report = bot.Finish();
    out.killer = GamePlay::instance(*game)->player->lastKiller();
}

// A monster met on the way through the run of `seed`, the bot playing from the home screen on: at most
// `rooms` rooms and `seconds` of game time.
inline Meeting MeetOnTheWay(std::uint64_t seed, bool heedWarnings, int rooms, double seconds,
                            const MeetingWatch& watch) {
    GameHarness game(seed);
    Meeting out;
    if (!game.startError().empty()) return out;
    BotPlaysThrough(game, seed, heedWarnings, seconds, out, watch, rooms);
    if (out.killer != EMonster::None) {
        game.Frames(60);
        PepsiUI* ui = game.Find<PepsiUI>();
        out.deathScreen = ui && ui->isOpen();
    }
    return out;
}

// A monster of `kind` met in the first room of the run of `seed` that sets one loose, the game continued from
// a save a room or so before it; at most `seconds` of game time. `arrived` runs once the game stands in the
// room the save was made in.
inline Meeting MeetFromASaveBefore(std::uint64_t seed, EMonster kind, bool heedWarnings, double seconds,
                                   const MeetingWatch& watch,
                                   const std::function<void(GameHarness&)>& arrived = nullptr) {
    GameHarness game(seed);
    Meeting out;
    out.room = ContinueBeforeFirstRoomOf(game, kind);
    if (out.room < 1) return out;
    if (arrived) arrived(game);
    BotPlaysThrough(game, 1, heedWarnings, seconds, out, watch);
    if (out.killer != EMonster::None) {
        game.Frames(60);
        PepsiUI* ui = game.Find<PepsiUI>();
        out.deathScreen = ui && ui->isOpen();
    }
    return out;
}

// The same in the run of the first seed that meets `kind` alone (SeedMeeting).
inline Meeting MeetFromASaveBefore(EMonster kind, bool heedWarnings, double seconds, const MeetingWatch& watch,
                                   const std::function<void(GameHarness&)>& arrived = nullptr) {
    return MeetFromASaveBefore(SeedMeeting(kind), kind, heedWarnings, seconds, watch, arrived);
}

// The room's own monster of `kind`, met in the first room that raises one; at most three minutes of game time.
inline Meeting MeetRoomMonster(EMonster kind, bool heedWarnings,
                               const std::function<void(GameHarness&)>& arrived, const InTheRoom& inRoom) {
    MeetingWatch watch;
    watch.inRoom = inRoom;
    return MeetFromASaveBefore(kind, heedWarnings, 180, watch, arrived);
}

// The placed monster of the first room from run position `from` to `to` that holds a `Kind`; the room stays
// -1 when none does.
template <class Kind>
Meeting MeetPlacedMonster(std::uint64_t seed, int from, int to, bool heedWarnings, double seconds = 150) {
    GameHarness game(seed);
    Meeting out;
    if (!game.startError().empty()) return out;
    game.Frames(2);
    game.PressPlay();
    KeyDriver drive{game};
    Kind* k = StartBy<Kind>(drive, from, to);
    if (!k) return out;
    out.room = drive.gp().currentRoomId();
    const Ref<Kind> kind = k;
    MeetingWatch watch;
    watch.inRoom = [&](GameHarness&, Player& p) {
        if (Kind* m = kind.get(); m && m->currentRoom.get() == p.currentRoom().get()) {
            const MonsterStateMachine& sm = *m->stateMachine;
            out.woke = out.woke || !sm.Is(sm.appearState.get());
        }
    };
    BotPlaysThrough(game, seed, heedWarnings, seconds, out, watch);
    return out;
}

}  // namespace sh::test
