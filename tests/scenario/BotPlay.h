#pragma once
// The bot playing a shipped game from its home screen, by input alone, for the scenarios that watch what it
// meets on the way.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "rooms/Room.h"
#include "run/Bot.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "support/PlayingGame.h"

namespace sh::test {

// The bot at the controls of a harness game, a frame at a time, as the program's bot drives it. EXPLAIN_BOT
// in the environment prints the bot's rooms.
class BotAtTheControls {
public:
    BotAtTheControls(GameHarness& game, std::uint64_t seed, bool heedWarnings)
        : game(game), bot(Options(seed, heedWarnings)) {}

    // One frame of play (the bot's input, the frame, the bot's look at what came of it), unless the bot has
    // finished or `seconds` of game time went by; whether it played one.
    bool Next(double seconds) {
        if (bot.finished || frame >= std::llround(seconds * 60)) return false;
        FrameInfo info;
        info.frame = ++frame;
        if (drives) bot.BeforeFrame(*game, info);
        game.Frames(1);
        if (drives) bot.AfterFrame(*game, info);
        return true;
    }
    // The bot lets go of every key and drives no more: the player stays where it is.
    void LetGo() {
        drives = false;
        for (SDL_Scancode k : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S}) game.KeyUp(k);
    }
    bool driving() const { return drives; }
    const BotReport& report() const { return bot.report(); }
    // The bot's last word on the play; its report.
    const BotReport& Finish() {
        bot.Finish(*game, 0);
        return bot.report();
    }

private:
    static BotOptions Options(std::uint64_t seed, bool heedWarnings) {
        BotOptions o;
        o.seed = seed;
        o.printRooms = std::getenv("EXPLAIN_BOT") != nullptr;
        o.heedWarnings = heedWarnings;
        return o;
    }

    GameHarness& game;
    Bot bot;
    std::int64_t frame = 0;
    bool drives = true;
};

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
    BotAtTheControls bot(game, seed, heedWarnings);
    while (bot.Next(seconds))
        if (watch(*game, bot.report())) break;
    return bot.Finish();
}

// The bot continues a run saved on arrival in the first room that raises `kind`, as the doors save it; as
// PlayWithBot from there.
inline BotReport ContinueAtFirstRoomOf(EMonster kind, std::uint64_t seed, bool heedWarnings, int seconds,
                                       const std::function<bool(Engine&, const BotReport&)>& watch) {
    return PlayWithBot(seed, heedWarnings, seconds, watch, [kind](GameHarness& game) {
        game.Frames(2);
        game.TapPlay();
        GamePlay& gp = *GamePlay::instance(*game);
        ASSERT_NE(MoveRunToFirstRoomOf(gp, kind), nullptr) << "no room of the run raises " << NameOf(kind);
        gp.SaveAtArrival(*gp.currentRoom());
    });
}

}  // namespace sh::test
