#pragma once
// A shipped game with play pressed, in whose first room a test sets a room monster of one kind loose, and
// can picture the moment when STILLHOUSE_SCREENS_PNG names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

template <class Kind, EMonster kKind>
class RoomMonsterFixture : public ::testing::Test {
protected:
    void SetUp() override { Play(); }
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.PressPlay();
    }
    // A new game of the same seed, played again.
    void Replay() {
        game.Restart();
        Play();
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room() { return *player().currentRoom; }
    Kind* SetLoose() {
        room().roomMonsterType = kKind;
        room().CreateRoomMonster();
        return game.Find<Kind>();
    }
    void Snap(const std::string& name) {
        if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
            EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }

    GameHarness game{3};
};

}  // namespace sh::test
