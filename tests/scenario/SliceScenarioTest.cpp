#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/SaveLoadSystem.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/WorldText.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Door.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

// A room whose exit door is wooden and locked and a table in the room holds its key and a coin in its
// drawers; the room after it has one trap door.
bool KeyInATableAndATrapDoorInTheNextRoom(GamePlay& gp, int id) {
    Room* room0 = BuildUpTo(gp, id);
    Room* room1 = BuildUpTo(gp, id + 1);
    if (!room0 || !room1 || !room0->exitDoor || !room0->exitDoor->def.isWoodDoor ||
        !room0->exitDoor->locked())
        return false;
    if (room1->gameObject().GetComponentsInChildren<TrapDoor>().size() != 1) return false;
    Table* table = TableHolding(*room0, EPickable::Key);
    if (!table) return false;
    for (auto& p : table->pullers)
        if (p && p->item() && p->item()->itemType == EPickable::Coin) return true;
    return false;
}

// The first such room of the run's early groups, or -1.
int FirstKeyRoomBeforeATrapDoor(GamePlay& gp) {
    for (int id = 0; id < 14; ++id)
        if (KeyInATableAndATrapDoorInTheNextRoom(gp, id)) return id;
    return -1;
}

TEST(SliceScenarioTest, PlayTakeTheKeyOpenTheDoorWalkTheRoomsAndContinue) {
    GameHarness game(FirstSeedWhere([](GamePlay& gp) { return FirstKeyRoomBeforeATrapDoor(gp) >= 0; },
                                    "a locked wooden door has its key (and a coin) in a table of its room "
                                    "and the room after it has a trap door"));
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    KeyDriver drive{game};
    GamePlay& gp = drive.gp();
    Player& player = drive.player();
    EXPECT_EQ(gp.playButtonText(), "play");

    // Play: the button 200 reference pixels below the centre of the half-size screen.
    game.Tap({480, 370});
    game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
    game.Frames(2);
    ASSERT_FALSE(player.inputFrozen());
    // The case lies a few groups into the run, past doors the other scenarios walk by keys.
    const int id = FirstKeyRoomBeforeATrapDoor(gp);
    ASSERT_GE(id, 0);
    drive.StartIn(id);
    Room* room0 = gp.GetRoom(id);
    ASSERT_NE(room0, nullptr);
    Door* door0 = room0->exitDoor.get();
    ASSERT_NE(door0, nullptr);
    ASSERT_TRUE(door0->def.isWoodDoor);
    ASSERT_TRUE(door0->locked());

    // Walk right by keys; pushing into the locked door without a key types the hint.
    auto atDoor = [&] { return player.currentFurniture().get() == door0; };
    ASSERT_TRUE(drive.HoldUntil(true, false, true, false, atDoor));
    drive.Press(SDL_SCANCODE_E);
    drive.Wait(2);
    auto* hint = dynamic_cast<PlayText*>(door0->tutText.get());
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->worldText.get(), nullptr);
    // Typed out one character at a time, each keeping its colour.
    EXPECT_EQ(hint->worldText->text,
              "Need a <color=green>K</color><color=green>e</color><color=green>y</color>!");
    EXPECT_TRUE(door0->locked());
    EXPECT_EQ(player.currentRoom().get(), room0);

    // Back to the table: its drawers open one by one, the items go to the player; the key stays in hand.
    Table* table = TableHolding(*room0, EPickable::Key);
    ASSERT_NE(table, nullptr);
    const Vector3 tp = table->transform().position();
    ASSERT_TRUE(drive.WalkTo({tp.x, tp.y - 0.6f}, 0.3f));
    if (player.currentFurniture().get() != table) {
        ASSERT_TRUE(drive.HoldUntil(
            false, false, true, false, [&] { return player.currentFurniture().get() == table; }, 3));
    }
    const int coins = gp.gameStatus()->coinCollected;
    for (int i = 0; i < static_cast<int>(table->pullers.size()); ++i) {
        drive.Press(SDL_SCANCODE_E);
        drive.Wait(0.6f);
    }
    ASSERT_NE(player.currentHoldItem().get(), nullptr);
    EXPECT_EQ(player.currentHoldItem()->itemType, EPickable::Key);
    EXPECT_EQ(player.thisStatus()->currentItem, EPickable::Key);
    EXPECT_GT(gp.gameStatus()->coinCollected, coins);  // the coin in another drawer was taken too

    // Into the locked door with the key: it flies to the lock, the door opens and the walk takes the
    // player into the next room, where the run is saved.
    ASSERT_TRUE(drive.HoldUntil(true, false, true, false, atDoor));
    drive.Press(SDL_SCANCODE_E);
    EXPECT_EQ(player.currentHoldItem().get(), nullptr);
    ASSERT_TRUE(drive.HoldUntil(true, false, false, false,
                                [&] { return gp.currentRoomId() == id + 1 && drive.Settled(); }));
    EXPECT_FALSE(door0->locked());
    Room* room1 = gp.GetRoom(id + 1);
    EXPECT_EQ(player.currentRoom().get(), room1);
    drive.Wait(0.5f);
    auto saved = SaveLoadSystem::Load<GameStatus>(*game, GamePlay::kStatusKey);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved.record->playerStatus);
    EXPECT_EQ(saved.record->playerStatus->currentRoomId, id + 1);
    EXPECT_FALSE(saved.record->playerStatus->inTrapRoom);

    // Back through the backward door into the key's room, and forward again through the open door.
    ASSERT_TRUE(drive.HoldUntil(false, true, false, false,
                                [&] { return gp.currentRoomId() == id && drive.Settled(); }));
    EXPECT_EQ(player.currentRoom().get(), room0);
    ASSERT_TRUE(drive.HoldUntil(true, false, false, false,
                                [&] { return gp.currentRoomId() == id + 1 && drive.Settled(); }));
    EXPECT_EQ(player.currentRoom().get(), room1);

    // Through the trap door into its trap room, and back out by the trap room's door.
    auto traps = room1->gameObject().GetComponentsInChildren<TrapDoor>();
    ASSERT_EQ(traps.size(), 1u);
    TrapDoor* trap = traps[0];
    const Vector3 trapAt = trap->transform().position();
    ASSERT_TRUE(drive.WalkTo({trapAt.x, trapAt.y - 0.3f}, 0.3f));
    ASSERT_TRUE(drive.HoldUntil(false, false, true, false, [&] {
        return player.currentRoom() && player.currentRoom()->isTrapRoom() && drive.Settled();
    }));
    Room* trapRoom = player.currentRoom().get();
    EXPECT_EQ(player.inPathRoom().get(), room1);
    EXPECT_EQ(gp.currentRoomId(), id + 1);
    ASSERT_TRUE(drive.HoldUntil(false, true, false, false,
                                [&] { return player.currentRoom().get() == room1 && drive.Settled(); }));
    EXPECT_NE(trapRoom, room1);
    EXPECT_EQ(gp.currentRoomId(), id + 1);
    drive.Wait(0.5f);
    const int coinsBefore = gp.gameStatus()->coinCollected;
    const EPickable heldBefore = player.thisStatus()->currentItem;
    const int roomBefore = gp.currentRoomId();

    // Quit and start again: "continue" resumes in the same room, with the same items and open doors.
    game.Restart();
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    GamePlay& gp2 = *GamePlay::instance(*game);
    EXPECT_EQ(gp2.playButtonText(), "continue");
    game.Tap({480, 370});
    game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
    game.Frames(2);
    Player& p2 = *gp2.player;
    EXPECT_EQ(gp2.currentRoomId(), roomBefore);
    EXPECT_EQ(p2.currentRoom().get(), gp2.GetRoom(roomBefore));
    EXPECT_EQ(gp2.gameStatus()->coinCollected, coinsBefore);
    EXPECT_EQ(p2.thisStatus()->currentItem, heldBefore);
    Door* reopened = gp2.GetRoom(id)->exitDoor.get();
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->locked());
    EXPECT_FALSE(p2.inputFrozen());
    game.Screenshot("/tmp/slice_continue.png");
}

}  // namespace
}  // namespace sh::test
