/*
 * Checks when a door lets the player through and what unlocks it: a key or lockpick, a lever, a
 * lock part, an elevator panel or a restored record. A push counts in OnTriggerStay2D, which the
 * tests call directly with the player's collider after setting position and move direction. Two
 * flags carry the result: opened() turns true when opening starts, and locked() turns false when
 * the way is clear, which for the steel door comes later. Timed steps are tested by stepping
 * frames to just before and just after the expected moment, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/DoorStatus.h"
#include "core/LockPartStatus.h"
#include "platform/Collider2D.h"
#include "platform/SkeletonAnimation.h"
#include "platform/WorldText.h"
#include "rooms/ElevatorControlPanel.h"
#include "rooms/LockPart.h"
#include "rooms/Switcher.h"
#include "rooms_pieces/PiecesFixture.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

// Builds a push vector from an angle, counted counterclockwise from the x axis: 60 degrees at
// length 1 gives about (0.5, 0.87).
Vector2 AtDegrees(float degrees, float length) {
    const float a = degrees * 3.14159265f / 180.f;
    return {length * std::cos(a), length * std::sin(a)};
}

// Both limits are tested at their edges. A length of 0.8 is enough and 0.79 is not, while 59
// degrees passes and 60 does not, on either side. A well-aimed but weak push fails, and so does a
// strong one straight back.
TEST(DoorPush, GoesThroughOnlyWhenStrongAndLessThanSixtyDegreesOff) {
    struct Case {
        float degrees, length;
        bool through;
    } cases[] = {
        {0, 1, true},    {59, 1, true},     {60, 1, false},    {-59, 1, true},  {-60, 1, false},
        {0, 0.8f, true}, {0, 0.79f, false}, {30, 0.5f, false}, {180, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PushesThrough(AtDegrees(c.degrees, c.length), {1, 0}), c.through)
            << c.degrees << " degrees, length " << c.length;
    // The way through follows the trigger's rotation.
    EXPECT_TRUE(PushesThrough({0, 1}, {0, 1}));
    // With the way through pointing up, a push to the right is 90 degrees off.
    EXPECT_FALSE(PushesThrough({1, 0}, {0, 1}));
}

// The label is the position plus one, padded to three digits, so position 8 reads 009. In a run of
// 101 rooms the last position is 100, which reads Exit, and position 99 still gets its number.
TEST(DoorLabel, NumbersWithThreeDigitsExitForTheLastNoneWithATrapDoor) {
    struct Case {
        int roomId;
        bool trapDoor;
        const char* label;
    } cases[] = {
        {0, false, "001"}, {8, false, "009"}, {99, false, "100"}, {100, false, "Exit"}, {5, true, ""}};
    for (const Case& c : cases) EXPECT_EQ(Door::RoomLabel(c.roomId, 101, c.trapDoor), c.label) << c.roomId;
}

class DoorTest : public PiecesFixture {
protected:
    // Exit doors take the player only from the floor's right edge, where walking right ends.
    void StandAtRightEdge(Room& room, float y) {
        // The right limit depends on y, so it is asked for at the same height the player is placed
        // at.
        player->transform().SetPosition({room.limitX(y).second, y, 0});
    }
};

TEST_F(DoorTest, HiddenOrDownedPlayerInTheTriggerNeverGoesThrough) {
    MakeRun({"t/plain", "t/plain", "t/plain"});
    Room* first = RoomAt(0);
    Door* door = first->exitDoor.get();
    ASSERT_NE(door, nullptr);
    auto* body = player->gameObject().AddComponent<BoxCollider2D>();
    StandAtRightEdge(*first, -3.5f);
    player->Move({1, 0});
    // The first pass hides the player; the second unhides and then downs them, so each state is
    // tested by itself.
    for (int which = 0; which < 2; ++which) {
        player->Hide(which == 0);
        if (which == 1) player->Pepsi();
        door->OnTriggerStay2D(*body);
        EXPECT_FALSE(door->autoGo()) << (which == 0 ? "hidden" : "downed");
        EXPECT_FALSE(door->status()->interacted);
    }
    // The player has not moved since the refusals, so the same push going through now shows that
    // only hiding and being down held it back.
    player->Revive();
    door->OnTriggerStay2D(*body);
    EXPECT_TRUE(door->autoGo());
    EXPECT_TRUE(door->opened());
}

TEST_F(DoorTest, LockedDoorSwallowsAPushAndCoolsDownForASecond) {
    MakeRun({"t/wood", "t/plain", "t/plain"});
    Door* door = RoomAt(0)->exitDoor.get();
    auto* body = player->gameObject().AddComponent<BoxCollider2D>();
    StandAtRightEdge(*RoomAt(0), -3.5f);
    player->Move({1, 0});
    door->OnTriggerStay2D(*body);
    // A push against a locked door still sets autoGo, but the door does not open. The flag then
    // has to clear by itself, or the door would stay busy.
    EXPECT_TRUE(door->autoGo());
    EXPECT_FALSE(door->opened());
    // 70 frames are about 1.17 seconds, just past the one-second cooldown.
    Step(70);
    EXPECT_FALSE(door->autoGo());
}

// A key and a lockpick open a locked wooden door alike: taken from the hand, flown to the lock, used up.
TEST_F(DoorTest, KeyOrLockpickOpensTheWoodenDoorAndIsUsedUp) {
    MakeRun({"t/wood", "t/wood", "t/plain"});
    const EPickable kinds[] = {EPickable::Key, EPickable::Lockpick};
    // Each kind gets its own room, since the first door is open for good once its item has been
    // used.
    for (int i = 0; i < 2; ++i) {
        const EPickable kind = kinds[i];
        Door* door = RoomAt(i)->exitDoor.get();
        ASSERT_TRUE(door->locked());
        PickableItem* item = GiveItem(kind);
        ASSERT_NE(item, nullptr);
        // The reference turns false when the object is destroyed, so it can be checked after the
        // item is gone.
        Ref<GameObject> itemObj = &item->gameObject();
        ASSERT_EQ(player->HeldKind(), kind);
        door->Interact();
        // The hand is empty right after the press, while the lock opens only once the item has
        // flown there; 40 frames, about 0.67 seconds, cover the flight.
        EXPECT_EQ(player->HeldKind(), EPickable::Null) << NameOf(kind);
        Step(40);
        EXPECT_FALSE(door->locked()) << NameOf(kind);
        EXPECT_TRUE(door->opened());
        EXPECT_FALSE(itemObj) << NameOf(kind) << " still exists";
    }
}

TEST_F(DoorTest, LockedWoodenDoorWithoutAKeyTypesItsHint) {
    MakeRun({"t/wood", "t/plain", "t/plain"});
    Door* door = RoomAt(0)->exitDoor.get();
    GameObject* hintObj = eng->scene().CreateGameObject("Hint", &door->transform());
    hintObj->SetActive(false);
    hintObj->AddComponent<WorldText>();
    auto* hint = hintObj->AddComponent<PlayText>();
    door->tutText = hint;
    // tutText has to be set before this call, which writes the hint that fits a locked wooden
    // door.
    door->EditorSetLock(true, true);
    EXPECT_EQ(hint->content, "Need a <color=green>Key</color>!");
    door->Interact();
    EXPECT_TRUE(hintObj->activeSelf());
    EXPECT_TRUE(door->locked());
    EXPECT_FALSE(door->status()->interacted);
    // Four seconds leave time for the typing as well as the two seconds the finished hint stays.
    Step(60 * 4);
    EXPECT_FALSE(hintObj->activeSelf()) << "the hint goes after its two seconds";
}

TEST_F(DoorTest, RestoredOpenedSteelDoorIsOpenAndPassableAtOnce) {
    MakeRun({"t/steel", "t/plain", "t/plain"});
    Door* door = RoomAt(0)->exitDoor.get();
    auto record = std::make_shared<DoorStatus>();
    record->opened = true;
    // No frame is stepped after Import, so the door has to be unlocked and in its open animation
    // straight away, without the delay of a normal opening.
    door->Import(record);
    EXPECT_FALSE(door->locked());
    ASSERT_TRUE(door->skeleton);
    auto current = door->skeleton->state().current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->animationName(), "open");
    // A matching name alone could belong to an animation the rig does not have, so the animation
    // itself is checked too.
    ASSERT_NE(current->animation(), nullptr) << "the steel door rig has an open animation";
}

TEST_F(DoorTest, LeverOpensTheSteelDoorASecondLaterPassableASecondAfterThat) {
    MakeRun({"t/steel", "t/plain", "t/plain"});
    Room* room = RoomAt(0);
    Door* door = room->exitDoor.get();
    auto* lever = In<Switcher>(*room, "Lever");
    ASSERT_NE(lever, nullptr);
    ASSERT_TRUE(lever->CanInteract());
    EXPECT_TRUE(door->locked()) << "before";
    lever->Interact();
    EXPECT_FALSE(lever->CanInteract());
    EXPECT_TRUE(room->transform().Find("Lever/Down")->gameObject().activeSelf());
    Step(54);  // 0.9 s
    EXPECT_FALSE(door->opened());
    Step(12);  // 1.1 s: the unlock has started
    EXPECT_TRUE(door->opened());
    // Between those two moments the door counts as opened but is still locked, so code that asks
    // whether the player can pass must look at locked().
    EXPECT_TRUE(door->locked());
    Step(48);  // 1.9 s
    EXPECT_TRUE(door->locked());
    Step(18);  // 2.2 s
    EXPECT_FALSE(door->locked());
}

TEST_F(DoorTest, LockPartPromptsOnlyWithItsItemHeldAndOpensTheDoorWhenFilled) {
    MakeRun({"t/steel", "t/plain", "t/plain"});
    Room* room = RoomAt(0);
    auto* plate = In<LockPart>(*room, "Plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->CanInteract()) << "empty hand";
    PickableItem* wrong = GiveItem(EPickable::Key);
    EXPECT_FALSE(plate->CanInteract()) << "a key";
    // UseItem takes the key out of the hand and returns it, and destroying it leaves nothing
    // behind, so the painting goes into an empty hand.
    eng->scene().Destroy(&player->UseItem()->gameObject());
    (void)wrong;
    GiveItem(EPickable::Painting_Circle);
    EXPECT_TRUE(plate->CanInteract());
    plate->Interact();
    EXPECT_EQ(plate->thisStatus->placeItem, EPickable::Painting_Circle);
    // Half a second of frames lets the painting settle in the plate and the door start to open.
    Step(30);
    EXPECT_TRUE(room->exitDoor->opened()) << "the only plate is filled";
    // A restored plate shows its item again and counts as used.
    auto record = std::make_shared<LockPartStatus>();
    record->placeItem = EPickable::Painting_Circle;
    // The record carries only the placed item; from that alone the plate must count as used and
    // have the item under its At child.
    plate->Import(record);
    EXPECT_FALSE(plate->CanInteract());
    EXPECT_NE(room->transform().Find("Plate/At")->gameObject().GetComponentInChildren<PickableItem>(),
              nullptr);
}

TEST_F(DoorTest, ElevatorPanelShowsBusyThenOpensTheDoorHalfASecondAfterItIsReady) {
    MakeRun({"t/steel", "t/plain", "t/plain"});
    Room* room = RoomAt(0);
    auto* panel = In<ElevatorControlPanel>(*room, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->room.get(), room);
    EXPECT_TRUE(panel->busyObj->activeSelf()) << "busy each time it becomes active";
    EXPECT_FALSE(panel->readyObj->activeSelf());
    // Called directly to make the panel ready at a known moment, so the half second is counted
    // from here: 24 frames are 0.4 seconds, and 12 more make 0.6.
    panel->_Ready();
    EXPECT_FALSE(panel->busyObj->activeSelf());
    EXPECT_TRUE(panel->readyObj->activeSelf());
    Step(24);  // 0.4 s
    EXPECT_FALSE(room->exitDoor->opened());
    Step(12);  // 0.6 s
    EXPECT_TRUE(room->exitDoor->opened());
}

}  // namespace
}  // namespace sh::test
