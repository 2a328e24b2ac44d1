#pragma once
// The bot meets a monster in its room by input alone and plays on until it has left that room through its
// exit door, died, or the time is up. A room's own monster is met where the shipped run sets it loose: the
// game starts in the room before, and the bot walks in by the door as a player does. A monster the level
// data places in its room is met from mid-floor there, the run moved on to it as the debug start does.
#include <cstdint>
#include <functional>

#include "monsters/MonsterStateMachine.h"
#include "monsters/PlacedMonster.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/BotPlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {

// The first main room of the run whose own monster is `kind` (building the groups on the way), or -1.
inline int FirstRoomOf(GamePlay& gp, EMonster kind, int last = 60) {
    for (int id = 1; id <= last; ++id) {
        Room* r = BuildUpTo(gp, id);
        if (!r) return -1;
        if (r->roomMonsterType == kind) return id;
    }
    return -1;
}

struct Meeting {
    int room = -1;         // run position of the monster's room
    float healthLost = 0;  // in that room
    BotReport report;
    EMonster killer = EMonster::None;
    bool leftRoom = false;  // through the monster's room's exit door alive
    bool woke = false;      // a placed monster left its sleep while the player was in its room
};

// Each frame the player spends alive in the monster's room.
using InTheRoom = std::function<void(GameHarness&, Player&)>;

// From where `game` stands the bot plays until it has gone on past the room at run position `out.room`,
// died, or `seconds` of game time went by.
inline void BotPlaysThrough(GameHarness& game, std::uint64_t seed, bool heedWarnings, double seconds,
                            Meeting& out, const InTheRoom& inRoom) {
    BotAtTheControls bot(game, seed, heedWarnings);
    float healthIn = -1;
    while (bot.Next(seconds)) {
        if (bot.report().highestRoom > out.room) {
            out.leftRoom = true;
            break;
        }
        GamePlay& gp = *GamePlay::instance(*game);
        Player& p = *gp.player;
        if (p.lastKiller != EMonster::None || gp.currentRoomId != out.room || !p.currentRoom ||
            p.currentRoom->isTrapRoom())
            continue;
        if (healthIn < 0) healthIn = p.currentHealth;
        out.healthLost = healthIn - p.currentHealth;
        if (inRoom) inRoom(game, p);
    }
    out.report = bot.Finish();
    out.killer = GamePlay::instance(*game)->player->lastKiller;
}

// The room's own monster of `kind`, met in the first room of seed 1's run that raises one; at most three
// minutes of game time. `arrived` runs once the game stands in the room before.
inline Meeting MeetRoomMonster(EMonster kind, bool heedWarnings,
                               const std::function<void(GameHarness&)>& arrived, const InTheRoom& inRoom) {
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
    BotPlaysThrough(game, 1, heedWarnings, 180, out, inRoom);
    return out;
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
    out.room = drive.gp().currentRoomId;
    const Ref<Kind> kind = k;
    BotPlaysThrough(game, seed, heedWarnings, seconds, out, [&](GameHarness&, Player& p) {
        if (Kind* m = kind.get(); m && m->currentRoom.get() == p.currentRoom.get()) {
            const MonsterStateMachine& sm = *m->stateMachine;
            out.woke = out.woke || !sm.Is(sm.appearState.get());
        }
    });
    return out;
}

}  // namespace sh::test
