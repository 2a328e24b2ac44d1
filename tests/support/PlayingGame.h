#pragma once
// A shipped game past its home screen (play pressed, the first room under way), with the run's player and
// room at hand: the starting point of the tests that set a monster loose on the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

// The run goes on room by room, as its doors would take it, to the first room that raises `kind`, and the
// player appears in that room's doorway; that room, or null when the run holds none in its first 40.
inline Room* MoveRunToFirstRoomOf(GamePlay& gp, EMonster kind) {
    for (int i = 0; i < 40 && gp.currentRoom() && gp.currentRoom()->roomMonsterType != kind; ++i) {
        gp.CheckNextRoomSpawned(gp.currentRoomId());
        gp.GoToNextRoom();
        if (Room* r = gp.currentRoom().get()) gp.player->Appear(*r);
    }
    Room* r = gp.currentRoom().get();
    return r && r->roomMonsterType == kind ? r : nullptr;
}

class PlayingGameTest : public ::testing::Test {
protected:
    explicit PlayingGameTest(std::uint64_t seed = 3) : game(seed) {}
    void SetUp() override { Play(); }
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.TapPlay();
        ASSERT_FALSE(player().inputFrozen()) << "play has not started";
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room() { return *player().currentRoom(); }
    void Seconds(float s) { game.Frames(static_cast<int>(std::lround(s * 60))); }
    // Lets the player's room raise a monster of `kind` now, as its trigger would; the monster, or null.
    template <class Kind>
    Kind* SetLooseInRoom(EMonster kind) {
        room().roomMonsterType = kind;
        room().CreateRoomMonster();
        return game.Find<Kind>();
    }
    // A new game of the same seed, played again.
    void Replay() {
        game.Restart();
        Play();
    }
    // A picture of the moment, for a look by eye, when STILLHOUSE_SCREENS_PNG names a folder.
    void Snap(const std::string& name) {
        if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
            EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }

    GameHarness game;
};

}  // namespace sh::test
