#pragma once
// Finds a seed by what a test needs of its run rather than by a fixed number, so that a change in what the
// start-up draws from the dice does not quietly move the case away.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

// The first seed up to 64 whose run, just after play is pressed, satisfies `wanted`; each seed is tried in a
// game of its own, which `wanted` may walk on at will. Fails the test naming `what` when no seed fits.
inline std::uint64_t FirstSeedWhere(const std::function<bool(GamePlay&)>& wanted, const char* what) {
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        GameHarness game(seed);
        if (!game.startError().empty()) continue;
        game.Frames(2);
        game.Tap({480, 370});                          // play
        game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
        game.Frames(2);
        GamePlay* gp = GamePlay::instance(*game);
        if (gp && wanted(*gp)) return seed;
    }
    ADD_FAILURE() << "no seed up to 64 gives a run where " << what;
    return 1;
}

}  // namespace sh::test
