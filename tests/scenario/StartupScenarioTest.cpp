// The game as the program starts it: it comes up headless, repeats itself frame for frame from a seed,
// and starts again on the same data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/Player.h"
#include "rooms/Door.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh {
namespace {

struct Opening {
    std::vector<std::uint64_t> digests;  // every tenth frame
    int lockedRoom = -1;                 // the room of the first locked door, walked to through the open ones
    int roomReached = -1;
    bool keyTaken = false;
};

// Plays the opening of a run by keys as a player does: play, walk through the open doors to the first locked
// one, walk to the table, open its drawers for the key, unlock the door and walk through it into the next
// room.
Opening PlayOpening(std::uint64_t seed) {
    Opening out;
    test::GameHarness game(seed);
    EXPECT_EQ(game.startError(), "");
    int frame = 0;
    game.afterFrame = [&] {
        if (++frame % 10 == 0) out.digests.push_back(game->StateHash());
    };
    test::KeyDriver drive{game};
    game.Frames(2);
    game.Tap({480, 370});                                // the play button
    game.Frames(test::GameHarness::kPlayReleaseFrames);  // the button's release plays first
    game.Frames(2);
    GamePlay& gp = drive.gp();
    Player& player = drive.player();
    out.lockedRoom = drive.WalkToTheFirstLockedDoor();
    Room* room0 = gp.GetRoom(out.lockedRoom);
    Table* table = room0 ? test::TableHolding(*room0, EPickable::Key) : nullptr;
    if (!table || !room0->exitDoor) {
        ADD_FAILURE() << "seed " << seed << ": no key in a drawer of the first locked door's room";
        return out;
    }
    const Vector3 tp = table->transform().position();
    drive.WalkTo({tp.x, tp.y - 0.6f}, 0.3f);
    drive.HoldUntil(
        false, false, true, false, [&] { return player.currentFurniture().get() == table; }, 3);
    for (int i = 0; i < static_cast<int>(table->pullers.size()) && !player.currentHoldItem(); ++i) {
        drive.Press(SDL_SCANCODE_E);
        drive.Wait(0.6f);
    }
    out.keyTaken = player.currentHoldItem() && player.currentHoldItem()->itemType == EPickable::Key;
    Door* door = room0->exitDoor.get();
    drive.HoldUntil(true, false, true, false, [&] { return player.currentFurniture().get() == door; });
    drive.Press(SDL_SCANCODE_E);
    const int next = out.lockedRoom + 1;
    drive.HoldUntil(true, false, false, false, [&] { return gp.currentRoomId() == next && drive.Settled(); });
    drive.Wait(0.5f);
    out.roomReached = gp.currentRoomId();
    out.digests.push_back(game->StateHash());
    return out;
}

// A table in the room of the run's first locked door holds its key in a drawer.
bool KeyForTheFirstDoorInATable(GamePlay& gp) {
    Room* room = gp.GetRoom(test::FirstLockedDoorRoom(gp));
    return room && test::TableHolding(*room, EPickable::Key);
}

TEST(StartupScenario, ASeededRunPlayedByKeysRepeatsFrameForFrame) {
    const std::uint64_t seed =
        test::FirstSeedWhere(KeyForTheFirstDoorInATable, "the first locked door has its key in a table");
    const Opening a = PlayOpening(seed), b = PlayOpening(seed);
    ASSERT_GE(a.lockedRoom, 0) << "no locked door reached through the open ones";
    EXPECT_TRUE(a.keyTaken);
    EXPECT_EQ(a.roomReached, a.lockedRoom + 1);
    ASSERT_GT(a.digests.size(), 30u);
    ASSERT_EQ(a.digests.size(), b.digests.size());
    for (std::size_t i = 0; i < a.digests.size(); ++i)
        ASSERT_EQ(a.digests[i], b.digests[i]) << "the runs part after " << (i + 1) * 10 << " frames";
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
