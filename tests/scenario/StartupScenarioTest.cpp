// The game as the program starts it: it comes up headless, repeats itself frame for frame from a seed,
// and starts again on the same data folder.
#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace sh {
namespace {

TEST(StartupScenario, TheGameStartsAndASeededRunRepeatsFrameForFrame) {
    test::GameHarness a(5), b(5);
    ASSERT_EQ(a.startError(), "");
    ASSERT_EQ(b.startError(), "");
    for (int i = 0; i < 4; ++i) {
        a.HoldKey(SDL_SCANCODE_D, 20);
        b.HoldKey(SDL_SCANCODE_D, 20);
        EXPECT_EQ(a->StateHash(), b->StateHash()) << "after " << (i + 1) * 21 << " frames";
    }
}

TEST(StartupScenario, TheGameStartsAgainOnTheSameDataFolder) {
    test::GameHarness game;
    ASSERT_EQ(game.startError(), "");
    game.Frames(30);
    game.Restart();
    ASSERT_EQ(game.startError(), "");
    game.Frames(30);
    EXPECT_FALSE(game->log().Contains(".corrupt"));
}

}  // namespace
}  // namespace sh
