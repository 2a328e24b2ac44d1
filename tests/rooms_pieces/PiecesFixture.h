/*
 * Holds room and item templates as JSON text and turns them into a running game that tests can
 * drive without asset files. SetUp registers the texts under "t/" names and resolves them; MakeRun
 * then looks those names up, fills in a GamePlay and steps the engine so that the rooms stand. The
 * helpers below it work on the gp and player that MakeRun sets, so a test calls MakeRun before
 * RoomAt or GiveItem. Object paths inside the templates start below the root, as in "Exit/Lock",
 * and have to follow any renaming of a child.
 */
#pragma once
// A small run of hand-made rooms holding the pieces under test: a locked wooden door, a three-drawer table
// and a bookcase; a locked steel door with a lever and a lock plate; a room with two trap doors of one group.
#include <string>
#include <vector>

#include "core/PlayerHands.h"
#include "rooms/Door.h"
#include "rooms/PickableItem.h"
#include "rooms/RunFixture.h"

namespace sh::test {

// PickableItem sits on the root of this template and the next two, because GiveItem asks the
// created object itself for that component.
inline const char* kPickKey = R"({"version": 1, "root": {"name": "Key", "components": [
  {"type": "PickableItem", "itemType": "Key"}, {"type": "SpriteRenderer", "sprite": "items/key"}]}})";
inline const char* kPickLockpick = R"({"version": 1, "root": {"name": "Lockpick", "components": [
  {"type": "PickableItem", "itemType": "Lockpick"}, {"type": "SpriteRenderer", "sprite": "items/lockpick"}]}})";
// Its itemType is the keyType of the Plate in kSteelRoom, so the two strings have to change
// together.
inline const char* kPickCircle = R"({"version": 1, "root": {"name": "Circle", "components": [
  {"type": "PickableItem", "itemType": "Painting_Circle"}]}})";
// Here the pickable sits two levels down, and the root's VisibleItem points to it by the path
// "G/Avatar"; renaming either child breaks that link.
inline const char* kVisibleKey = R"({"version": 1, "root": {"name": "VisibleKey",
  "components": [{"type": "VisibleItem", "avatar": "G/Avatar"}],
  "children": [{"name": "G", "children": [{"name": "Avatar", "components": [{"type": "PickableItem", "itemType": "Key"},
      {"type": "SpriteRenderer", "sprite": "items/key"}]}]}]}})";

// Locked wooden exit door, a three-drawer table and a bookcase used from below-right.
inline const char* kWoodRoom = R"({"version": 1, "root": {"name": "WoodRoom",
  "components": [{"type": "Room", "furnitureItems": ["Back", "Exit", "Table", "Books"], "exitDoor": "Exit",
                  "backwardDoor": "Back"}],
  "children": [
    {"name": "Back", "position": [-8, -2.2], "components": [{"type": "BackwardDoor"}]},
    {"name": "Exit", "position": [8, -2.2], "components": [{"type": "Door", "locked": true, "lockObj": "Exit/Lock",
        "exitPivot": "Exit/Behind", "frontAnchor": "Exit/Front", "trigger": "Exit/Trigger"}],
     "children": [{"name": "Behind"}, {"name": "Front", "position": [0, -1]}, {"name": "Lock", "position": [0.4, 1]},
                  {"name": "Trigger", "components": [{"type": "BoxCollider2D", "isTrigger": true}]}]},
    {"name": "Table", "position": [0, -2.3], "components": [{"type": "Table", "maxItemContain": 1,
        "pullers": ["Table/D1", "Table/D2", "Table/D3"]}],
     "children": [
       {"name": "D1", "components": [{"type": "Puller", "pullObj": "Table/D1/Open"}], "children": [{"name": "Open", "active": false}]},
       {"name": "D2", "components": [{"type": "Puller", "pullObj": "Table/D2/Open"}], "children": [{"name": "Open", "active": false}]},
       {"name": "D3", "components": [{"type": "Puller", "pullObj": "Table/D3/Open"}], "children": [{"name": "Open", "active": false}]}]},
    {"name": "Books", "position": [-4, -2.0], "components": [{"type": "BookCase", "maxItemContain": 1,
        "notifiAnchor": "Books/Anchor", "interactSide": [1, -1]}], "children": [{"name": "Anchor", "position": [0, 1]}]}]}})";

// Locked steel exit door on its rig, a lever, a plate that takes the circle painting and an elevator panel.
inline const char* kSteelRoom = R"({"version": 1, "root": {"name": "SteelRoom",
  "components": [{"type": "Room", "furnitureItems": ["Back", "Exit", "Lever", "Plate"], "exitDoor": "Exit",
                  "backwardDoor": "Back", "lockParts": ["Plate"]}],
  "children": [
    {"name": "Back", "position": [-8, -2.2], "components": [{"type": "BackwardDoor"}]},
    {"name": "Exit", "position": [8, -2.2], "components": [{"type": "Door", "isWoodDoor": false, "locked": true,
        "skeleton": "Exit/Leaf", "exitPivot": "Exit/Behind", "frontAnchor": "Exit/Front"}],
     "children": [{"name": "Behind"}, {"name": "Front", "position": [0, -1]},
                  {"name": "Leaf", "components": [{"type": "SkeletonAnimation", "rig": "steel_door", "animation": "closed"}]}]},
    {"name": "Lever", "position": [5, -2.2], "components": [{"type": "Switcher", "closeObj": "Lever/Up", "openObj": "Lever/Down"}],
     "children": [{"name": "Up"}, {"name": "Down", "active": false}]},
    {"name": "Plate", "position": [2, -2.2], "components": [{"type": "LockPart", "keyType": "Painting_Circle",
        "placeParent": "Plate/At"}], "children": [{"name": "At", "position": [0, 1.5]}]},
    {"name": "Panel", "position": [6, 0], "components": [{"type": "ElevatorControlPanel", "busyObj": "Panel/Busy",
        "readyObj": "Panel/Ready"}], "children": [{"name": "Busy", "active": false}, {"name": "Ready", "active": true}]}]}})";

// Two trap doors of trap group 0.
inline const char* kTwoTrapRoom = R"({"version": 1, "root": {"name": "TwoTraps",
  "components": [{"type": "Room", "furnitureItems": ["Back", "Exit", "T1", "T2"], "exitDoor": "Exit",
                  "backwardDoor": "Back"}],
  "children": [
    {"name": "Back", "components": [{"type": "BackwardDoor"}]},
    {"name": "Exit", "position": [8, -2.2], "components": [{"type": "Door"}]},
    {"name": "T1", "position": [-3, -2.2], "components": [{"type": "TrapDoor", "trapGroupId": 0}]},
    {"name": "T2", "position": [3, -2.2], "components": [{"type": "TrapDoor", "trapGroupId": 0}]}]}})";

// A fixture that needs more rooms derives from this one, calls this SetUp first, adds its own
// templates and resolves again, as LightSwitchTest does.
class PiecesFixture : public RunFixture {
protected:
    // The default seed is fixed, so each test starts from the same number unless a derived fixture
    // passes another.
    explicit PiecesFixture(std::uint64_t seed = 7) : RunFixture(seed) {}

    // The base goes first, since the lines after it already use the engine. A failed ASSERT here
    // returns from this function alone: a derived SetUp carries on, but gtest then skips the test
    // body.
    void SetUp() override {
        RunFixture::SetUp();
        Add("t/key", kPickKey);
        Add("t/lockpick", kPickLockpick);
        Add("t/circle", kPickCircle);
        Add("t/visible_key", kVisibleKey);
        Add("t/wood", kWoodRoom);
        Add("t/steel", kSteelRoom);
        Add("t/twotraps", kTwoTrapRoom);
        DataErrors errors;
        // One call after the last Add covers all seven templates, and the assertion prints the
        // collected faults, so a typing error in the JSON shows up here rather than as a puzzling
        // failure in a test.
        eng->prefabs().Resolve(errors);
        ASSERT_TRUE(errors.empty()) << FormatDataErrors(errors);
    }

    // A run of one group of the named rooms and a trap group of `trapRooms` cellars; the player stands in the
    // first room.
    GamePlay* MakeRun(const std::vector<std::string>& rooms, int trapRooms = 2) {
        // The player is made as a child of the game's root, and the player and the definition are
        // both in place before Step, so the first frame already finds the run complete.
        GameObject* root = eng->scene().CreateGameObject("GameRoot");
        gp = root->AddComponent<GamePlay>();
        GameObject* p = eng->scene().CreateGameObject("Player", &root->transform());
        player = p->AddComponent<Player>();
        gp->player = player;
        // Each entry pairs a template's name with its resolved prefab, so these names have to
        // match the ones given to Add in SetUp.
        for (const char* n : {"t/key", "t/lockpick", "t/circle"})
            gp->def.pickableItemTemplates.push_back({n, eng->prefabs().Get(n)});
        gp->def.visibleItemTemplates.push_back({"t/visible_key", eng->prefabs().Get("t/visible_key")});
        // The names form a single group and may repeat: {"t/switches", "t/plain", "t/plain"} is
        // one special room and two plain ones.
        gp->def.roomGroups.push_back(Group(rooms));
        // With the default of 2 the group is {"t/cellar", "t/cellar"}; 0 leaves the run without a
        // trap group. The test also keeps a negative count from becoming a huge vector size.
        if (trapRooms > 0)
            gp->def.trapRoomGroups.push_back(Group(std::vector<std::string>(trapRooms, "t/cellar")));
        Step();
        return gp;
    }

    // Indexes count from 0. One past the end throws from at() instead of reading stray memory, and
    // so does -1, which the cast turns into a very large number.
    Room* RoomAt(int i) const { return gp->instantiatedRooms().at(static_cast<std::size_t>(i)).get(); }

    // Looks the object up from the room's own transform, so the name leaves out the room. The
    // result is null both when no such object is found and when it lacks a T, so tests assert on
    // it before use.
    template <class T>
    T* In(Room& room, const std::string& name) const {
        Transform* t = room.transform().Find(name);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }

    // Puts a new item of `kind` into the player's hand as the game would.
    PickableItem* GiveItem(EPickable kind) {
        // Returns null, with PickItem not called, when the game makes no object for this kind or
        // the object has no PickableItem. MakeRun lists templates for the key, the lockpick and
        // the circle.
        GameObject* made = gp->GetPickableItem(kind);
        PickableItem* item = made ? made->GetComponent<PickableItem>() : nullptr;
        if (item) player->PickItem(*item);
        return item;
    }
};

}  // namespace sh::test
