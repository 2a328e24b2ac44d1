/*
 * Checks the pieces that hold or lead to something: tables with drawers, bookcases, trap doors and
 * items on the floor. MakeRun builds a run from named templates, In finds a piece by name inside a
 * room, and the tests then press Interact as the player would. Items move from a container's
 * status to the player's hand or to the room's popVIStatus, so the tests compare both ends of that
 * move. What is thrown needs frames to land, so floor records are read only after stepping.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/DoorStatus.h"
#include "core/RoomStatus.h"
#include "rooms/BackwardDoor.h"
#include "rooms/BookCase.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "rooms_pieces/PiecesFixture.h"

namespace sh::test {
namespace {

class ContainerTest : public PiecesFixture {};

// Drawers open in list order, one for each press, and stay open until the player leaves. After the
// last one nothing is left to press, so CanInteract is false until OutOfRange shuts them and
// starts again from the first.
TEST_F(ContainerTest, EachPressOpensTheNextDrawerAndWalkingAwayShutsThemAll) {
    MakeRun({"t/wood", "t/plain", "t/plain"});
    auto* table = In<Table>(*RoomAt(0), "Table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->pullers.size(), 3u);
    table->PutItem(EPickable::Key);
    // The test does not assume which drawer PutItem chose, so it looks for the one that holds the
    // key.
    Puller* withKey = nullptr;
    for (auto& p : table->pullers)
        if (p->item()) withKey = p.get();
    ASSERT_NE(withKey, nullptr);

    for (std::size_t press = 0; press < 3; ++press) {
        ASSERT_TRUE(table->CanInteract()) << press;
        table->Interact();
        // After press 1, for example, drawers 0 and 1 are open and drawer 2 is still shut.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(table->pullers[i]->opened(), i <= press) << "press " << press << " drawer " << i;
        EXPECT_TRUE(table->pullers[press]->pullObj->activeSelf());
    }
    EXPECT_FALSE(table->CanInteract());
    EXPECT_EQ(player->HeldKind(), EPickable::Key) << "the key was taken when its drawer opened";
    EXPECT_FALSE(withKey->item());
    EXPECT_TRUE(table->status()->items.empty());

    table->OutOfRange();
    for (auto& p : table->pullers) EXPECT_FALSE(p->opened());
    EXPECT_EQ(table->nextPuller(), table->pullers.front().get());
    // The table can be searched again although it is now empty.
    EXPECT_TRUE(table->CanInteract());
}

// With nothing else to empty a full hand, a drawer that kept its item would end the run for a player holding
// a spare key: the held item goes to the floor in front of the table instead, where it can be taken again.
TEST_F(ContainerTest, DrawerItemTakenWithAFullHandSendsTheHeldItemToTheFloor) {
    MakeRun({"t/wood", "t/plain", "t/plain"});
    Room* room = RoomAt(0);
    auto* table = In<Table>(*room, "Table");
    GiveItem(EPickable::Key);
    table->PutItem(EPickable::Lockpick);
    const std::size_t before = room->status()->popVIStatus.size();
    // All three drawers are opened because the lockpick may be in any of them.
    for (int i = 0; i < 3; ++i) table->Interact();
    EXPECT_EQ(player->HeldKind(), EPickable::Lockpick);
    EXPECT_TRUE(table->status()->items.empty());
    // One second of frames lets the dropped key reach the floor before its record is counted.
    Step(60);
    ASSERT_EQ(room->status()->popVIStatus.size(), before + 1);
    EXPECT_EQ(room->status()->popVIStatus.back()->itemType, EPickable::Key);
    const Vector3 at = table->transform().position();
    EXPECT_LT(room->status()->popVIStatus.back()->posY, at.y) << "on the floor in front of the table";
}

// The item leaves the bookcase's status at the press and turns up as a new record in the room
// after the throw. The bookcase can be used once, whether or not it holds anything.
TEST_F(ContainerTest, BookcaseThrowsAKeyTwoUnitsToItsSideWhereItBecomesAFloorItem) {
    MakeRun({"t/wood", "t/plain", "t/plain"});
    Room* room = RoomAt(0);
    auto* books = In<BookCase>(*room, "Books");
    ASSERT_NE(books, nullptr);
    EXPECT_TRUE(books->CanInteract()) << "an empty bookcase is searched too, once";
    books->PutItem(EPickable::Key);
    ASSERT_TRUE(books->CanInteract());
    const std::size_t before = room->status()->popVIStatus.size();
    books->Interact();
    EXPECT_FALSE(books->CanInteract()) << "used once";
    EXPECT_EQ(books->thisStatus->itemType, EPickable::Null);
    Step(60);
    ASSERT_EQ(room->status()->popVIStatus.size(), before + 1);
    auto landed = room->status()->popVIStatus.back();
    EXPECT_EQ(landed->itemType, EPickable::Key);
    const Vector3 at = books->transform().position();
    EXPECT_NEAR(landed->posX, at.x + 2.f, 1e-3f);
    // The downward part of the throw is divided by ratioY, so a ratioY of 2 would land the key 1
    // unit lower, not 2.
    EXPECT_NEAR(landed->posY, at.y - 2.f / gp->def.ratioY, 1e-3f);
    VisibleItem* floorItem = nullptr;
    // Matches on the record pointer and not on the item kind, so another key in the room could not
    // be mistaken for the one just thrown.
    for (auto* v : room->gameObject().GetComponentsInChildren<VisibleItem>())
        if (v->thisStatus == landed) floorItem = v;
    ASSERT_NE(floorItem, nullptr);
    // The floor item belongs to the room and not to the bookcase it came from.
    EXPECT_EQ(floorItem->transform().parent(), &room->transform());
}

TEST_F(ContainerTest, TwoTrapDoorsOfOneGroupNeverShareATrapRoom) {
    // Four trap doors of group 0 and exactly four trap rooms: each draw must take a room no door holds yet.
    MakeRun({"t/twotraps", "t/twotraps", "t/plain"}, 4);
    std::set<Room*> linked;
    for (int r = 0; r < 2; ++r)
        for (const char* name : {"T1", "T2"}) {
            auto* t = In<TrapDoor>(*RoomAt(r), name);
            ASSERT_TRUE(t && t->nextRoom()) << r << name;
            // insert reports false in second when the room is already in the set, so the first
            // shared trap room is caught along with the door that drew it.
            EXPECT_TRUE(linked.insert(t->nextRoom()).second) << "room " << r << " " << name << " shares";
            // The link runs both ways: the back door of the trap room must lead to the same trap
            // door.
            EXPECT_EQ(t->nextRoom()->backwardDoor->connectedTrapDoor(), t);
        }
    EXPECT_EQ(linked.size(), 4u);
}

// Importing a record must replace the link drawn when the run was made, and must also point the
// back door of the recorded trap room at this door.
TEST_F(ContainerTest, RestoredTrapDoorLeadsToTheTrapRoomOfItsRecord) {
    MakeRun({"t/trapdoor", "t/plain", "t/plain"}, 2);
    auto* door = In<TrapDoor>(*RoomAt(0), "Trap");
    ASSERT_TRUE(door && door->nextRoom());
    // The record is a copy, so changing it does not touch the door's live status before Import.
    auto record = std::make_shared<DoorStatus>(*std::dynamic_pointer_cast<DoorStatus>(door->status()));
    // A record naming the other trap room: the link comes from the record, not from the draw made before.
    const int linked = record->connectedTrapRoomId == 0 ? 1 : 0;
    record->connectedTrapRoomId = linked;
    record->opened = true;
    Room* trapRoom = gp->GetTrapRoom(linked);
    // Makes sure the recorded room differs from the drawn one; otherwise the test would pass even
    // if Import ignored the record.
    ASSERT_TRUE(trapRoom && trapRoom != door->nextRoom());
    door->Import(record);
    EXPECT_EQ(door->nextRoom(), trapRoom);
    EXPECT_EQ(trapRoom->backwardDoor->connectedTrapDoor(), door);
}

}  // namespace
}  // namespace sh::test

namespace sh::test {
namespace {

TEST_F(ContainerTest, FloorVitaminBottleIsOfferedOnlyWhileThePlayerIsHurt) {
    MakeRun({"t/wood", "t/plain", "t/plain"});
    Room* room = RoomAt(0);
    GameObject* bottle = eng->scene().CreateGameObject("Bottle", &room->transform());
    GameObject* avatar = eng->scene().CreateGameObject("Avatar", &bottle->transform());
    auto* pick = avatar->AddComponent<PickableItem>();
    pick->itemType = EPickable::Vitamin_Bottle;
    auto* floorItem = bottle->AddComponent<VisibleVitaminBottle>();
    // The item is put together by hand, so its visual and its room are set before Import(nullptr)
    // starts it with a fresh status.
    floorItem->avatar = pick;
    floorItem->SetRoom(*room);
    floorItem->Import(nullptr);
    player->Heal(player->def.maxHealth);
    EXPECT_FALSE(floorItem->CanInteract()) << "full health";
    // Half of the maximum health hurts the player without bringing health down to zero.
    player->GetHit(player->def.maxHealth / 2, 1, EMonster::None);
    EXPECT_TRUE(floorItem->CanInteract()) << "hurt";
}

}  // namespace
}  // namespace sh::test
