#pragma once
// The bot meets a monster the level data places in its room: the run is moved on to the first room holding
// one (as the debug start does), and from there the bot plays by input alone until it has left that room
// through its exit door, died, or `seconds` went by.
#include <gtest/gtest.h>

#include "monsters/PlacedMonster.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

struct PlacedMeeting {
    int room = -1;      // run position of the room
    bool woke = false;  // it left its sleep while the player was in its room
    bool hidden = false;
    BotReport report;
    EMonster killer = EMonster::None;
};

template <class Kind>
PlacedMeeting BotMeets(std::uint64_t seed, int from, int to, bool heed, float seconds = 150) {
    GameHarness game(seed);
    PlacedMeeting out;
    if (!game.startError().empty()) return out;
    game.Frames(2);
    game.PressPlay();
    KeyDriver drive{game};
    Kind* k = StartBy<Kind>(drive, from, to);
    if (!k) return out;
    out.room = drive.gp().currentRoomId();
    const Ref<Kind> kind = k;
    BotOptions o;
    o.seed = seed;
    o.printRooms = false;
    o.heedWarnings = heed;
    Bot bot(o);
    for (std::int64_t frame = 1; frame <= static_cast<std::int64_t>(seconds * 60) && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        Player& p = drive.player();
        if (Kind* m = kind.get(); m && m->currentRoom.get() == p.currentRoom().get()) {
            const MonsterStateMachine& sm = *m->stateMachine;
            out.woke = out.woke || !sm.Is(sm.appearState.get());
            out.hidden = out.hidden || p.hidden();
        }
        if (bot.report().highestRoom > out.room) break;
    }
    bot.Finish(*game, 0);
    out.report = bot.report();
    out.killer = drive.player().lastKiller();
    return out;
}

}  // namespace sh::test
