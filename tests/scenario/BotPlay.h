#pragma once
// The bot playing a shipped game from its home screen, by input alone, for the scenarios that watch what it
// meets on the way.
#include <cstdint>
#include <functional>

#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

// Plays at most `seconds` of game time; after every frame `watch` sees the game and the bot's report so
// far, and ends the play by answering true. `prepare`, when given, first leaves a saved run in the game's
// data folder; the game then starts again, and the bot continues that run from the home screen.
inline BotReport PlayWithBot(std::uint64_t seed, bool heedWarnings, int seconds,
                             const std::function<bool(Engine&, const BotReport&)>& watch,
                             const std::function<void(GameHarness&)>& prepare = {}) {
    GameHarness game(seed);
    if (prepare) {
        prepare(game);
        game.Restart();
    }
    BotOptions o;
    o.seed = seed;
    o.printRooms = false;
    o.heedWarnings = heedWarnings;
    Bot bot(o);
    for (std::int64_t frame = 1; frame <= std::int64_t{seconds} * 60 && !bot.finished; ++frame) {
        FrameInfo info;
        info.frame = frame;
        bot.BeforeFrame(*game, info);
        game.Frames(1);
        bot.AfterFrame(*game, info);
        if (watch(*game, bot.report())) break;
    }
    bot.Finish(*game, 0);
    return bot.report();
}

}  // namespace sh::test
