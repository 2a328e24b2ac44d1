#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GameStatus.h"
#include "core/SaveLoadSystem.h"
#include "core/UserData.h"
#include "platform/GameObject.h"
#include "player/StateMachine.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "rooms/TrapDoor.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

// Coins still offered by a room: in its pieces and lying loose.
int CoinsIn(const Room& room) {
    int n = 0;
    for (const auto& f : room.status()->furniteStatuses)
        if (f) n += static_cast<int>(std::count(f->items.begin(), f->items.end(), EPickable::Coin));
    for (const auto& v : room.status()->popVIStatus)
        if (v && v->itemType == EPickable::Coin && !v->interacted) ++n;
    return n;
}

Furniture* PieceWithCoin(Room& room) {
    for (auto& f : room.furnitureItems)
        if (f && f->status() && f->CanInteract()) {
            const auto& items = f->status()->items;
            if (std::find(items.begin(), items.end(), EPickable::Coin) != items.end()) return f.get();
        }
    return nullptr;
}

// Quits, starts again on the same saves and presses "continue" by key.
void QuitAndContinue(GameHarness& game) {
    game.Restart();
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    ASSERT_EQ(GamePlay::instance(*game)->playButtonText(), "continue");
    game.PressPlay();
    game.Frames(2);
}

// The first room of the run with a trap door (building the groups on the way), or -1.
int FirstTrapDoorRoom(GamePlay& gp, int last = 14) {
    for (int id = 0; id <= last; ++id)
        if (Room* r = BuildUpTo(gp, id);
            r && !r->gameObject().GetComponentsInChildren<TrapDoor>(true).empty())
            return id;
    return -1;
}

// The first room with a trap door holds one; it leads to trap room 0, where a piece offers a coin.
bool TheFirstTrapDoorLeadsToACellarWithACoin(GamePlay& gp) {
    Room* room = gp.GetRoom(FirstTrapDoorRoom(gp));
    if (!room) return false;
    auto traps = room->gameObject().GetComponentsInChildren<TrapDoor>(true);  // rooms ahead sleep
    return traps.size() == 1 && traps[0]->nextRoom() && traps[0]->nextRoom()->roomId() == 0 &&
           traps[0]->nextRoom() == gp.GetTrapRoom(0) && PieceWithCoin(*gp.GetTrapRoom(0));
}

TEST(SaveScenarioTest, TrapRoomVisitCoinAndHitSurviveAQuit) {
    GameHarness game(FirstSeedWhere(TheFirstTrapDoorLeadsToACellarWithACoin,
                                    "the run's first trap door leads to trap room 0, which holds a coin"));
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    KeyDriver drive{game};
    game.PressPlay();
    game.Frames(2);
    ASSERT_FALSE(drive.player().inputFrozen());
    const int trapRoomId = FirstTrapDoorRoom(drive.gp());
    ASSERT_GE(trapRoomId, 0);
    drive.StartIn(trapRoomId);
    Room* room0 = drive.gp().GetRoom(trapRoomId);
    auto traps = room0->gameObject().GetComponentsInChildren<TrapDoor>();
    ASSERT_EQ(traps.size(), 1u);
    ASSERT_TRUE(traps[0]->nextRoom());
    ASSERT_EQ(traps[0]->nextRoom()->roomId(), 0);

    // Into trap room 0 from the trap door's room: a save point like any other arrival.
    const Vector3 trapAt = traps[0]->transform().position();
    ASSERT_TRUE(drive.WalkTo({trapAt.x, trapAt.y - 0.3f}, 0.3f));
    ASSERT_TRUE(drive.HoldUntil(false, false, true, false, [&] {
        return drive.player().currentRoom() && drive.player().currentRoom()->isTrapRoom() && drive.Settled();
    }));
    drive.Wait(0.5f);
    ASSERT_TRUE(SaveLoadSystem::HasKey(*game, GamePlay::kStatusKey));

    QuitAndContinue(game);
    {
        GamePlay& gp = drive.gp();
        Player& p = drive.player();
        ASSERT_TRUE(p.currentRoom());
        EXPECT_EQ(p.currentRoom().get(), gp.GetTrapRoom(0));
        EXPECT_EQ(gp.currentRoom().get(), gp.GetTrapRoom(0));
        EXPECT_EQ(gp.currentRoomId(), trapRoomId);  // the room whose trap door leads here
        EXPECT_FALSE(p.inputFrozen());
    }

    // Take a coin in the trap room and quit without using any door: the wallet and the room agree.
    Room& cellar = *drive.gp().GetTrapRoom(0);
    Furniture* piece = PieceWithCoin(cellar);
    ASSERT_NE(piece, nullptr);
    const int offered = CoinsIn(cellar);
    UserData& wallet = *GameManager::instance(*game)->userData();
    const int coins = wallet.coin;
    const Vector3 at = piece->transform().position();
    ASSERT_TRUE(drive.WalkTo({at.x, at.y - 0.6f}, 0.3f));
    if (drive.player().currentFurniture().get() != piece) {
        ASSERT_TRUE(drive.HoldUntil(
            false, false, true, false, [&] { return drive.player().currentFurniture().get() == piece; }, 3));
    }
    for (int i = 0; i < 4 && wallet.coin == coins; ++i) {
        drive.Press(SDL_SCANCODE_E);
        drive.Wait(0.6f);
    }
    ASSERT_GT(wallet.coin, coins);
    const int walletAfter = wallet.coin;
    ASSERT_LT(CoinsIn(cellar), offered);
    const int offeredAfter = CoinsIn(cellar);

    QuitAndContinue(game);
    EXPECT_EQ(GameManager::instance(*game)->userData()->coin, walletAfter);
    Room& again = *drive.gp().GetTrapRoom(0);
    EXPECT_EQ(drive.player().currentRoom().get(), &again);
    EXPECT_EQ(CoinsIn(again), offeredAfter) << "a taken coin is not offered again";

    // A hit, then quit: the continue keeps the damage.
    EXPECT_FALSE(drive.player().GetHit(30, 1, EMonster::RoomMonster_Seek));
    drive.Wait(1.5f);
    QuitAndContinue(game);
    EXPECT_EQ(drive.player().currentHealth(), 70);
    EXPECT_EQ(drive.player().thisStatus(), drive.gp().gameStatus()->playerStatus);
}

}  // namespace
}  // namespace sh::test
