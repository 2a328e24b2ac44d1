/*
 * Drives one room at a time, built from JSON written inline, and checks how it hands out hidden
 * items, restores itself, goes dark, keeps track of monsters and unlocks its door. RoomText wraps
 * fields and child nodes into a template, and Build registers, resolves, instantiates and places
 * it under the game root that SetUp made. ImportData then starts a fresh room when given null, or
 * rebuilds one from a saved status, and the records it sets up are what PutItems, the lock parts
 * and the restore tests work on. Restore tests instantiate the same template a second time and
 * feed it the first room's live status.
 */
#include <gtest/gtest.h>

#include "monsters/Monster.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Door.h"
#include "rooms/LightBulb.h"
#include "rooms/LockPart.h"
#include "rooms/RunFixture.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "rooms/Windows.h"

namespace sh::test {
namespace {

// A piece with drawers (a table) of the given capacity, at x.
std::string TableNode(const std::string& name, float x, float y, int capacity) {
    // The drawer paths start with the piece's own name, as in A/G/D1, because they are looked up
    // from the room and not from the piece. There are three drawers whatever the capacity, so a
    // test that fills a piece at capacity 2 shows that maxItemContain sets the limit and not the
    // drawer count.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [{"type": "Table", "maxItemContain": )" + std::to_string(capacity) +
           R"(, "pullers": [")" + name + R"(/G/D1", ")" + name + R"(/G/D2", ")" + name + R"(/G/D3"]}],
              "children": [{"name": "G", "children": [{"name": "D1", "components": [{"type": "Puller"}]},
                {"name": "D2", "components": [{"type": "Puller"}]}, {"name": "D3", "components": [{"type": "Puller"}]}]}]})";
}

class RoomTest : public RunFixture {
protected:
    // The base SetUp has to run first, since it registers the t/plain_0 to t/plain_3 templates
    // that MakeGame looks up. The game gets one group of four rooms and no trap rooms, and
    // MakeGame also sets gp and player, which Build and the tests use.
    void SetUp() override {
        RunFixture::SetUp();
        MakeGame(1, 4, 0);
    }
    // Builds `text` as template `name` and places it as a new main room at run position 5.
    Room* Build(const std::string& name, const std::string& text, int id = 5) {
        // Instantiate needs a resolved template, so the text is added and resolved before Get.
        // Errors are reported with EXPECT, so the build carries on after them. The result is null
        // if nothing was instantiated or the root has no Room component, and then Place is
        // skipped. A test that builds a second room in the same scene can pass another id to keep
        // the two apart.
        Add(name, text);
        DataErrors errors;
        eng->prefabs().Resolve(errors);
        EXPECT_TRUE(errors.empty()) << FormatDataErrors(errors);
        GameObject* made = eng->scene().Instantiate(eng->prefabs().Get(name), &gp->transform());
        Room* room = made ? made->GetComponent<Room>() : nullptr;
        if (room) room->Place(0, 0, id, 0);
        return room;
    }
    std::string RoomText(const std::string& fields, const std::string& children) {
        // The fields are spliced in right after a comma, so they must hold at least one key or the
        // JSON is malformed. The children may be empty, which gives an empty array.
        return R"({"version": 1, "root": {"name": "R", "components": [{"type": "Room", )" + fields +
               R"(}], "children": [)" + children + "]}}";
    }
};

// Three keys go into a table of capacity 2, so one has nowhere to go. All three are of one kind,
// so the expected list is the same whichever of them is dropped. Picking one key leaves one item
// of two, and the table takes items again.
TEST_F(RoomTest, HiddenItemsFillPiecesUpToTheirCapacityAndTheRestIsLost) {
    Room* room = Build("t/keys", RoomText(R"("furnitureItems": ["A"], "hiddenItems": ["Key", "Key", "Key"])",
                                          TableNode("A", 0, -3, 2)));
    // ImportData has to come before PutItems: it gives the pieces their status records, and the
    // items placed are written into those records.
    room->ImportData(nullptr);
    room->PutItems();
    auto s = room->furnitureItems[0]->status();
    EXPECT_EQ(s->items, (std::vector<EPickable>{EPickable::Key, EPickable::Key}));
    EXPECT_FALSE(room->furnitureItems[0]->CanPutItem());
    room->furnitureItems[0]->ItemPicked(EPickable::Key);
    EXPECT_TRUE(room->furnitureItems[0]->CanPutItem());
}

// Four items meet two tables of capacity 2, an exact fit: both sizes are 2 only if nothing is lost
// and neither table is overfilled. Only the counts are checked, so which item lands in which table
// is left open.
TEST_F(RoomTest, HiddenItemsSpreadOverEveryPieceWithRoom) {
    Room* room =
        Build("t/spread",
              RoomText(R"("furnitureItems": ["A", "B"], "hiddenItems": ["Coin", "Coin", "Coin", "Key"])",
                       TableNode("A", -2, -3, 2) + "," + TableNode("B", 2, -3, 2)));
    room->ImportData(nullptr);
    room->PutItems();
    EXPECT_EQ(room->furnitureItems[0]->status()->items.size(), 2u);
    EXPECT_EQ(room->furnitureItems[1]->status()->items.size(), 2u);
}

// The saved status holds one record for each entry of furnitureItems, in the order A, V, B, C.
// Once V is taken the restored room lists only A, B and C, while the records still number four. B,
// now at index 1, must therefore get record 2, and C at index 2 must get record 3; pairing by
// plain index would hand B the record of V.
TEST_F(RoomTest, RestoreSkipsTheRecordOfATakenTemplateItem) {
    const std::string text =
        RoomText(R"("furnitureItems": ["A", "V", "B", "C"])",
                 TableNode("A", -4, -3, 1) + "," +
                     R"({"name": "V", "components": [{"type": "VisibleItem", "avatar": "V/G/Item"}],
            "children": [{"name": "G", "children": [{"name": "Item", "components": [{"type": "PickableItem", "itemType": "Key"}]}]}]},)" +
                     TableNode("B", 0, -3, 1) + "," + TableNode("C", 4, -3, 1));
    Room* first = Build("t/skew", text);
    first->ImportData(nullptr);
    auto saved = first->status();
    ASSERT_EQ(saved->furniteStatuses.size(), 4u);
    saved->furniteStatuses[0]->items = {EPickable::Coin};
    saved->furniteStatuses[1]->interacted = true;  // V was taken
    saved->furniteStatuses[2]->items = {EPickable::Lockpick};
    saved->furniteStatuses[3]->items = {EPickable::Vitamin_Bottle};

    // The second copy comes from the template Build has already resolved, so it still contains V;
    // leaving V out is the work of ImportData. It stands at position 6, beside the first room at
    // 5.
    GameObject* made = eng->scene().Instantiate(eng->prefabs().Get("t/skew"), &gp->transform());
    Room* room = made->GetComponent<Room>();
    room->Place(0, 0, 6, 0);
    room->ImportData(saved);
    ASSERT_EQ(room->furnitureItems.size(), 3u);
    EXPECT_EQ(room->furnitureItems[0]->name(), "A");
    EXPECT_EQ(room->furnitureItems[1]->name(), "B");
    EXPECT_EQ(room->furnitureItems[2]->name(), "C");
    // These compare pointers, so they check that each piece took over the saved record itself and
    // not an equal copy. Later changes to the piece then show up in the saved status.
    EXPECT_EQ(room->furnitureItems[0]->status(), saved->furniteStatuses[0]);
    EXPECT_EQ(room->furnitureItems[1]->status(), saved->furniteStatuses[2]);
    EXPECT_EQ(room->furnitureItems[2]->status(), saved->furniteStatuses[3]);
    EXPECT_EQ(room->status(), saved);
}

// Room 5 stands at x 120, which puts Left at 119, Right at 121 and Far at 121.5. With the player
// at 120 the distances are 1, 1 and 1.5, so the tie goes to Left, which comes first in
// furnitureItems.
TEST_F(RoomTest, ScanPicksTheNearestUsablePieceAndTheEarlierOnATie) {
    Room* room = Build("t/tie", RoomText(R"("furnitureItems": ["Left", "Right", "Far"])",
                                         TableNode("Left", -1, -4, 1) + "," + TableNode("Right", 1, -4, 1) +
                                             "," + TableNode("Far", 1.5f, -4, 1)));
    room->ImportData(nullptr);
    player->SetPos({5 * 24, -4});
    EXPECT_EQ(room->ScanItem(nullptr, nullptr), room->furnitureItems[0].get());
    // Right is nearer once the player steps toward it.
    player->SetPos({5 * 24 + 0.2f, -4});
    // At x 120.2 Left is 1.2 away, Right 0.8 and Far 1.3, so order in the list no longer matters.
    EXPECT_EQ(room->ScanItem(nullptr, nullptr), room->furnitureItems[1].get());
    // Out of every piece's range: nothing.
    player->SetPos({5 * 24 + 8, -4});
    // At x 128 even the closest piece, Far, is 6.5 units away.
    EXPECT_EQ(room->ScanItem(nullptr, nullptr), nullptr);
}

// B0 and B1 start lit, B2 and B3 start dark. Going dark has to remember which bulbs it switched
// off, because bringing the light back must relight those two and leave the others as they are.
TEST_F(RoomTest, GoingDarkSwitchesBackExactlyTheBulbsThatWereOn) {
    std::string bulbs;
    for (int i = 0; i < 4; ++i)
        bulbs += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                 R"(", "components": [{"type": "LightBulb", "initOn": )" + (i < 2 ? "true" : "false") + "}]}";
    Room* room = Build("t/bulbs", RoomText(R"("lightBulbs": ["B0", "B1", "B2", "B3"])", bulbs));
    room->ImportData(nullptr);
    // Takes a fresh snapshot of the bulbs in lightBulbs order at each call, so a failure shows the
    // state of all four at once.
    auto on = [&] {
        std::vector<bool> v;
        for (auto& b : room->lightBulbs) v.push_back(b->isOn());
        return v;
    };
    ASSERT_EQ(on(), (std::vector<bool>{true, true, false, false}));
    room->GoDark(true);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false, false}));
    // B2 is lit by hand while the room is dark. Ending the darkness must not switch it off again,
    // so three bulbs are lit afterwards.
    room->lightBulbs[2]->TurnTheLight(true);
    room->GoDark(false);
    EXPECT_EQ(on(), (std::vector<bool>{true, true, true, false}));
    // With B2 off again, a second GoDark(false) must leave it dark: being lit by hand during the
    // darkness did not add it to the remembered bulbs.
    room->lightBulbs[2]->TurnTheLight(false);
    room->GoDark(false);  // the same two again, nothing else
    EXPECT_EQ(on(), (std::vector<bool>{true, true, false, false}));
}

// Each window gets quieter as windows are added, but the room as a whole gets louder: the totals
// are 0.9, 1.2 and 1.5. The expected values fit 0.3 + 0.6 / n for n windows.
TEST_F(RoomTest, WindowsShareTheRainVolume) {
    struct Case {
        int windows;
        float volume;
    } cases[] = {{1, 0.9f}, {2, 0.6f}, {3, 0.5f}};
    for (const auto& c : cases) {
        std::string kids;
        for (int i = 0; i < c.windows; ++i)
            kids += std::string(i ? "," : "") + R"({"name": "W)" + std::to_string(i) +
                    R"(", "components": [{"type": "Windows"}]})";
        // The count is part of the template name, so each case registers its own template. The
        // room fields list no windows, so windows() has to find them among the children.
        Room* room = Build("t/windows" + std::to_string(c.windows), RoomText(R"("roomLength": 24)", kids));
        ASSERT_EQ(room->windows().size(), static_cast<std::size_t>(c.windows));
        // The volumes are read only after the player has entered the room.
        room->PlayerEnter();
        for (auto& w : room->windows()) EXPECT_NEAR(w->rainVolume, c.volume, 1e-6) << c.windows << " windows";
    }
}

// The room monster type is cleared only as part of killing something. The quiet room has no
// monsters, so its Rush stays set, while the haunted room loses its two spiders, their records and
// its Rush.
TEST_F(RoomTest, KillingTheRoomsMonstersStopsTheRoomMonsterOnlyWhenThereWereAny) {
    Room* empty = Build("t/quiet", RoomText(R"("roomMonsterType": "RoomMonster_Rush")", ""));
    empty->KillRoomMonsters();
    EXPECT_EQ(empty->roomMonsterType(), EMonster::RoomMonster_Rush);

    Room* room = Build("t/haunted", RoomText(R"("roomMonsterType": "RoomMonster_Rush")", ""), 6);
    for (int i = 0; i < 2; ++i) {
        auto* m = eng->scene().CreateGameObject("M")->AddComponent<Monster>();
        m->monsterType = EMonster::Spider;
        // A monster needs both steps: Init ties it to the room, and AddMonsterRecord puts its
        // status among the records that the room saves.
        m->Init(*room, nullptr);
        room->AddMonsterRecord(m->status);
    }
    ASSERT_EQ(room->monsters().size(), 2u);
    room->KillRoomMonsters();
    EXPECT_TRUE(room->monsters().empty());
    // Killing through the room drops the records too, unlike MonsterDie, which keeps them.
    EXPECT_TRUE(room->status()->monsterStatuses.empty());
    EXPECT_EQ(room->roomMonsterType(), EMonster::None);
}

// The list of live monsters and the list of saved records change separately. Moving to another
// room takes the monster out of both lists of the old room, while dying takes it out of the live
// list only, so the record outlasts the monster.
TEST_F(RoomTest, MonsterBookkeepingKeepsRecordsOnlyForMonstersThatStay) {
    Room* a = Build("t/a", RoomText(R"("roomLength": 24)", ""), 5);
    Room* b = Build("t/b", RoomText(R"("roomLength": 24)", ""), 6);
    auto* m = eng->scene().CreateGameObject("M")->AddComponent<Monster>();
    m->Init(*a, nullptr);
    a->AddMonsterRecord(m->status);
    m->SetRoom(*b);  // leaves a: its record goes with it
    EXPECT_TRUE(a->monsters().empty());
    EXPECT_TRUE(a->status()->monsterStatuses.empty());
    // SetRoom alone makes the monster a live member of b and moves its transform under b; the test
    // adds the record for b itself in the next step.
    EXPECT_EQ(b->monsters().size(), 1u);
    EXPECT_TRUE(m->transform().IsChildOf(b->transform()));
    b->AddMonsterRecord(m->status);
    b->MonsterDie(*m);  // dying keeps the record
    EXPECT_TRUE(b->monsters().empty());
    EXPECT_EQ(b->status()->monsterStatuses.size(), 1u);
}

// Every level-data key of a room, its doors and its table lands in the definition, and what the pieces do
// while playing starts from there: a key wired to the wrong field, or state that ignores the definition,
// shows here.
TEST_F(RoomTest, LevelDataTunablesLandInTheDefinitionsAndSetTheStartingState) {
    // ImportData is not called here, so what the pieces report comes from their definitions and
    // from Place. Position 2 with a roomLength of 30 puts the room at x 60, which the default
    // spacing would not.
    Room* room = Build(
        "t/tuned",
        RoomText(
            R"("roomMusic": "hall_tune", "roomMonsterType": "RoomMonster_Rush", "hiddenItems": ["Key", "Coin"],
                    "roomLength": 30, "tiltValue": 10, "exitDoor": "Exit", "backwardDoor": "Back")",
            R"({"name": "Exit", "components": [{"type": "Door", "ignoreEditorSet": true, "isWoodDoor": false,
                     "locked": true, "animScale": 0.5}]},
                   {"name": "Back", "components": [{"type": "BackwardDoor", "locked": true}]},
                   {"name": "Trap", "components": [{"type": "TrapDoor", "trapGroupId": 3}]},
                   {"name": "Desk", "components": [{"type": "Table", "spidersInside": 2}]},
                   {"name": "Shelf", "position": [2, -4], "components": [{"type": "Furniture",
                     "maxItemContain": 2, "noticeDistance": 3.5, "ignoreAutoScale": true,
                     "interactSide": [1, -1], "interactType": "Goto", "graphics": "Shelf/Look"}],
                    "children": [{"name": "Spare"}, {"name": "Look"}]})"),
        2);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->def.roomMusic, "hall_tune");
    EXPECT_EQ(room->def.roomMonsterType, EMonster::RoomMonster_Rush);
    EXPECT_EQ(room->def.hiddenItems, (std::vector<EPickable>{EPickable::Key, EPickable::Coin}));
    EXPECT_FLOAT_EQ(room->def.roomLength, 30);
    EXPECT_FLOAT_EQ(room->def.tiltValue, 10);
    EXPECT_EQ(room->roomMonsterType(), EMonster::RoomMonster_Rush);
    EXPECT_FLOAT_EQ(room->transform().position().x, 60) << "rooms stand roomLength apart";
    // The ratio falls from 1 at y -5.4 as y rises, divided by the tilt: -2.1 is 3.3 above that
    // line, so a tilt of 10 gives 0.67.
    EXPECT_NEAR(room->GetSpaceRatio(-2.1f), 1 - 3.3 / 10, 1e-5) << "the tilt sets the depth ratio";

    Door* exit = room->exitDoor.get();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->def.ignoreEditorSet);
    EXPECT_FALSE(exit->def.isWoodDoor);
    EXPECT_FLOAT_EQ(exit->def.animScale, 0.5f);
    EXPECT_TRUE(exit->locked());
    // This asks for an unlocked wooden door, the opposite of the level data on both counts, so a
    // change to either one would show.
    exit->EditorSetLock(false, true);
    EXPECT_TRUE(exit->locked()) << "a door that ignores the level-data tool keeps its lock";
    EXPECT_FALSE(exit->def.isWoodDoor);

    ASSERT_NE(room->backwardDoor.get(), nullptr);
    EXPECT_TRUE(room->backwardDoor->locked());
    room->backwardDoor->Lock(false);
    EXPECT_FALSE(room->backwardDoor->locked());
    EXPECT_TRUE(room->backwardDoor->def.locked) << "the definition keeps how the door was laid out";

    // The room fields do not name Trap, Desk or Shelf, so they are reached through the transform
    // tree.
    Transform* trap = room->transform().Find("Trap");
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->gameObject().GetComponent<TrapDoor>()->def.trapGroupId, 3);
    Transform* desk = room->transform().Find("Desk");
    ASSERT_NE(desk, nullptr);
    auto* table = desk->gameObject().GetComponent<Table>();
    EXPECT_EQ(table->def.spidersInside, 2);
    EXPECT_EQ(table->spidersInside(), 2);

    Transform* shelfAt = room->transform().Find("Shelf");
    ASSERT_NE(shelfAt, nullptr);
    auto* shelf = shelfAt->gameObject().GetComponent<Furniture>();
    EXPECT_EQ(shelf->furnitureDef.maxItemContain, 2);
    EXPECT_FLOAT_EQ(shelf->furnitureDef.noticeDistance, 3.5f);
    EXPECT_TRUE(shelf->furnitureDef.ignoreAutoScale);
    EXPECT_EQ(shelf->furnitureDef.interactSide.x, 1);
    EXPECT_EQ(shelf->furnitureDef.interactSide.y, -1);
    EXPECT_EQ(shelf->furnitureDef.interactType, EInteract::Goto);
    EXPECT_EQ(&shelf->GraphicsTransform(), shelfAt->Find("Look")) << "the named visual, not the first child";
    shelf->AutoScale(*room);
    // Guards the next check. At y -4 with a tilt of 10 the depth formula gives 1 - 1.4 / 10 =
    // 0.86; with a ratio near 1, an unchanged scale would prove nothing.
    ASSERT_LT(shelf->ratio(), 0.99f);
    EXPECT_EQ(shelfAt->Find("Look")->localScale(), (Vector3{1, 1, 1})) << "its visual keeps its scale";
}

// With no tiltValue in the data the divisor is 13.5, so y -2.1 gives about 0.756. Position 2 at
// length 24 centres the room on x 48, which the walkable range of 39 to 57 and the left pole at x
// -22 are measured from.
TEST_F(RoomTest, DepthRatioAndWalkableRange) {
    Room* room = Build("t/depth", RoomText(R"("roomLength": 24)", ""), 2);
    EXPECT_FLOAT_EQ(room->GetSpaceRatio(-5.4f), 1.f);
    EXPECT_NEAR(room->GetSpaceRatio(-2.1f), 1 - 3.3 / 13.5, 1e-5);
    auto [lo, hi] = room->limitX(-5.4f);
    EXPECT_FLOAT_EQ(lo, 48 - 9);
    EXPECT_FLOAT_EQ(hi, 48 + 9);
    EXPECT_EQ(room->LeftPole(), (Vector2{48 - 70, -3.68f}));
}

// The parts are marked as used directly in their status, and CheckUnlockSystem is called by hand
// after each. One used part of two leaves the door locked. For this wooden door the second call
// unlocks at once, with no frame in between.
TEST_F(RoomTest, LockSystemOpensTheDoorOnlyWhenEveryPartIsUsed) {
    Room* room = Build(
        "t/lock",
        RoomText(R"("furnitureItems": ["Exit", "P1", "P2"], "exitDoor": "Exit", "lockParts": ["P1", "P2"])",
                 R"({"name": "Exit", "components": [{"type": "Door", "isWoodDoor": true, "locked": true}]},
           {"name": "P1", "components": [{"type": "LockPart"}]}, {"name": "P2", "components": [{"type": "LockPart"}]})"));
    room->ImportData(nullptr);
    room->lockParts[0]->status()->interacted = true;
    room->CheckUnlockSystem();
    EXPECT_TRUE(room->exitDoor->locked());
    room->lockParts[1]->status()->interacted = true;
    room->CheckUnlockSystem();
    EXPECT_FALSE(room->exitDoor->locked());
}

// The room waits for its first frame to spawn its monster, then notes the spawn in
// roomMonsterSpawned and adds a record. A restored room must rely on that record alone, or every
// reload would add another monster.
TEST_F(RoomTest, WatchingMonsterSpawnsAtFirstActivationAndNeverAgainAfterRestore) {
    Add("t/figure", R"({"version": 1, "root": {"name": "Figure", "components": [{"type": "Monster",
        "monsterType": "RoomMonster_Figure"}]}})");
    // The game root must know the figure template before the first Step, because the spawn happens
    // in that frame.
    gp->def.figureTemplate = {"t/figure", eng->prefabs().Get("t/figure")};
    Room* room = Build("t/library", RoomText(R"("roomMonsterType": "RoomMonster_Figure")", ""));
    room->ImportData(nullptr);
    room->ImportMonsDatas(nullptr);
    EXPECT_FALSE(room->roomMonster());
    Step();  // first activation
    ASSERT_TRUE(room->roomMonster());
    EXPECT_EQ(room->monsters().size(), 1u);
    EXPECT_TRUE(room->status()->roomMonsterSpawned);
    ASSERT_EQ(room->status()->monsterStatuses.size(), 1u);
    EXPECT_EQ(room->status()->monsterStatuses[0]->monsterType, EMonster::RoomMonster_Figure);

    // Rebuilt from its record: the monster comes back from the record, the room does not spawn a second.
    auto saved = room->status();
    GameObject* made = eng->scene().Instantiate(eng->prefabs().Get("t/library"), &gp->transform());
    Room* again = made->GetComponent<Room>();
    again->Place(0, 0, 7, 0);
    again->ImportData(saved);
    again->ImportMonsDatas(saved);
    // The template still says RoomMonster_Figure; the restored status overrides it with None, so
    // the next Step has nothing to spawn.
    EXPECT_EQ(again->roomMonsterType(), EMonster::None);
    Step();
    EXPECT_EQ(again->monsters().size(), 1u);
    // Bringing the monster back must reuse its record: adding a new one would make the list grow
    // with each restore.
    EXPECT_EQ(again->status()->monsterStatuses.size(), 1u);
}

}  // namespace
}  // namespace sh::test
