/*
 * Plays whole runs through GamePlay: drawing the room order, building groups as the player
 * advances, keeping only nearby rooms active, and saving, restoring and continuing. MakeGame
 * builds a run from generated groups, while tests with special rooms call NewGameRoot, fill in the
 * groups and then step once to start it. The restore tests follow a fixed order: change the run's
 * status, SaveStatus, GoHome, a step to rebuild the rooms, and LetsGo to put the player back.
 * Files that cannot be used must be moved aside and replaced by a new run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/SaveLoadSystem.h"
#include "core/SaveWriter.h"
#include "monsters/Monster.h"
#include "platform/Prefab.h"
#include "rooms/BackwardDoor.h"
#include "rooms/RunFixture.h"
#include "rooms/TrapDoor.h"
#include "run/GamePlay.h"
#include "ui/FlyCoin.h"

namespace sh::test {
namespace {

using GamePlayTest = RunFixture;

TEST_F(GamePlayTest, NewRunHoldsTheFirstGroupInSomeOrderAndEveryTrapRoom) {
    MakeGame(2, 4, 3);
    ASSERT_EQ(gp->gameStatus()->roomStatuses.size(), 4u);
    EXPECT_EQ(gp->gameStatus()->trapRoomStatuses.size(), 3u);
    EXPECT_EQ(gp->instantiatedTrapRooms().size(), 3u);
    // The total counts both groups of four, although only the first is built so far, and leaves
    // the three trap rooms out.
    EXPECT_EQ(gp->totalRooms(), 8);
    std::set<int> ids;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gp->gameStatus()->roomStatuses[i]->groupId, 0);
        ids.insert(gp->gameStatus()->roomStatuses[i]->roomId);
        // The room's own record is the run's record, not a copy.
        EXPECT_EQ(gp->instantiatedRooms()[i]->status(), gp->gameStatus()->roomStatuses[i]);
    }
    // Comparing as a set accepts any order but still demands each template exactly once, since
    // four records with a repeat would give fewer ids.
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(ActiveRooms(), (std::vector<int>{0, 1}));
    for (auto& t : gp->instantiatedTrapRooms()) EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_EQ(gp->playButtonText(), "play");
    EXPECT_EQ(player->position(), gp->def.startPos);
}

TEST_F(GamePlayTest, EveryOrderOfAGroupCanComeUp) {
    // Four rooms have 24 orders; a few hundred runs should show them all if the draw is a fair shuffle.
    MakeGame(1, 4, 0);
    std::set<std::vector<int>> orders;
    // The loop ends as soon as all 24 orders have been seen. With a fair draw, one given order is
    // missing after 300 runs with a chance of (23/24)^300, about 3 in a million, so a failure by
    // bad luck is very rare.
    for (int run = 0; run < 300 && orders.size() < 24; ++run) {
        gp->Replay();
        std::vector<int> order;
        for (const auto& s : gp->gameStatus()->roomStatuses) order.push_back(s->roomId);
        orders.insert(order);
        Step();
    }
    EXPECT_EQ(orders.size(), 24u);
}

TEST_F(GamePlayTest, ActiveWindowFollowsEveryMove) {
    MakeGame(3, 4);
    // Forward through two group boundaries, then back.
    for (int target = 1; target <= 10; ++target) {
        // Asking first is what builds the next group when the player stands in the last room
        // built, so there is a room to move to.
        ASSERT_TRUE(gp->CheckNextRoomSpawned(gp->currentRoomId()));
        gp->GoToNextRoom();
        ASSERT_EQ(gp->currentRoomId(), target);
        std::vector<int> want{target - 1, target};
        // The room ahead belongs to the window only if it is built already. On reaching room 3
        // just four rooms exist, so the window is 2 and 3; room 4 appears with the next question.
        if (target + 1 < static_cast<int>(gp->instantiatedRooms().size())) want.push_back(target + 1);
        EXPECT_EQ(ActiveRooms(), want) << "after moving to " << target;
    }
    for (int target = 9; target >= 0; --target) {
        gp->GoToPrevRoom(false);
        ASSERT_EQ(gp->currentRoomId(), target);
        std::vector<int> want;
        // On the way back the room ahead always exists, and only the lower end needs a limit: at
        // room 0 the window is 0 and 1.
        for (int i = std::max(0, target - 1); i <= target + 1; ++i) want.push_back(i);
        EXPECT_EQ(ActiveRooms(), want) << "after moving back to " << target;
    }
}

TEST_F(GamePlayTest, AskingForTheNextRoomBuildsWholeGroupsAndStopsAtTheEnd) {
    MakeGame(2, 4);
    // Room 3 is already there, so asking from room 2 builds nothing. Asking from room 3 adds all
    // four rooms of the second group at once.
    EXPECT_TRUE(gp->CheckNextRoomSpawned(2));
    EXPECT_EQ(gp->instantiatedRooms().size(), 4u);
    EXPECT_TRUE(gp->CheckNextRoomSpawned(3));
    EXPECT_EQ(gp->instantiatedRooms().size(), 8u);
    for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(gp->gameStatus()->roomStatuses[i]->groupId, 1);
    // Room 7 is the last of the last group: the answer is false and nothing is added.
    EXPECT_FALSE(gp->CheckNextRoomSpawned(7));
    EXPECT_EQ(gp->instantiatedRooms().size(), 8u);
    // The flag chooses the direction, true for the next room and false for the one before. Both
    // ends of the run give null, and going back from room 4 crosses the group boundary to room 3.
    EXPECT_EQ(gp->GetSpawnedRoom(*gp->GetRoom(7), true), nullptr);
    EXPECT_EQ(gp->GetSpawnedRoom(*gp->GetRoom(0), false), nullptr);
    EXPECT_EQ(gp->GetSpawnedRoom(*gp->GetRoom(4), false), gp->GetRoom(3));
}

TEST_F(GamePlayTest, RoomAtPosition) {
    MakeGame(1, 4);
    // Rooms are 24 wide, with right edges at about 13.45, 37.45, 61.45 and 85.45, and a position
    // on an edge belongs to the room on its right. Left of the first room still counts as room 0,
    // but right of the last there is none.
    struct Case {
        float x;
        int room;  // -1: none
    } cases[] = {{-20, 0},    {-10.551f, 0}, {13.448f, 0}, {13.45f, 1},
                 {37.45f, 2}, {85.44f, 3},   {85.46f, -1}, {500, -1}};
    for (const auto& c : cases) {
        Room* r = gp->GetRoomAtPosition(c.x);
        if (c.room < 0)
            EXPECT_EQ(r, nullptr) << c.x;
        else
            EXPECT_EQ(r, gp->GetRoom(c.room)) << c.x;
    }
}

TEST_F(GamePlayTest, RoomsStandSideBySideAndTrapRoomsAbove) {
    MakeGame(1, 4, 4);
    // Each index moves a room 24 to the right, so room 2 stands at 48 and trap room 3 at 72, with
    // trap rooms 30 higher.
    EXPECT_EQ(gp->GetRoom(2)->transform().position(), (Vector3{48, 0, 0}));
    EXPECT_EQ(gp->GetTrapRoom(3)->transform().position(), (Vector3{72, 30, 0}));
    // The first room has no way back; trap room 0 keeps its door.
    EXPECT_TRUE(gp->GetRoom(0)->backwardDoor->locked());
    EXPECT_FALSE(gp->GetRoom(0)->backwardDoor->gameObject().activeSelf());
    EXPECT_FALSE(gp->GetTrapRoom(0)->backwardDoor->locked());
    EXPECT_TRUE(gp->GetTrapRoom(0)->backwardDoor->gameObject().activeSelf());
}

TEST_F(GamePlayTest, FlyingCoinPoolGrowsOnlyWhenEveryCoinFlies) {
    Add("t/coin", R"({"version": 1, "root": {"name": "Coin", "components": [{"type": "FlyCoin"}]}})");
    MakeGame(1, 4);
    // The template is set after the game is made but before the first coin is asked for, which is
    // early enough because coins are created on request.
    gp->def.flyCoinTemplate = {"t/coin", eng->prefabs().Get("t/coin")};
    FlyCoin* a = gp->GetFlyCoin();
    ASSERT_NE(a, nullptr);
    // Asking does not reserve a coin. Until the caller sets isFlying, the same one is handed out
    // again.
    EXPECT_EQ(gp->GetFlyCoin(), a);
    a->isFlying = true;
    FlyCoin* b = gp->GetFlyCoin();
    EXPECT_NE(b, a);
    EXPECT_EQ(gp->flyCoins().size(), 2u);
    // With the first coin back and the second in the air, the first must be reused and the pool
    // must stay at two.
    a->isFlying = false;
    b->isFlying = true;
    EXPECT_EQ(gp->GetFlyCoin(), a);
    EXPECT_EQ(gp->flyCoins().size(), 2u);
}

TEST_F(GamePlayTest, MonsterKindsWithoutTemplateGiveNone) {
    MakeGame(1, 4);
    EXPECT_EQ(gp->GetMonsterTemplate(EMonster::BoneFire), nullptr);
    EXPECT_EQ(gp->GetMonsterTemplate(EMonster::None), nullptr);
    EXPECT_EQ(gp->GetMonsterTemplate(EMonster::Spider), nullptr);  // no template set yet
    Add("t/spider",
        R"({"version": 1, "root": {"name": "Spider", "components": [{"type": "Monster", "monsterType": "Spider"}]}})");
    gp->def.spiderTemplate = {"t/spider", eng->prefabs().Get("t/spider")};
    // The result is the address of the template held in the game's own definition, not a copy, so
    // it stays valid only as long as that definition does.
    EXPECT_EQ(gp->GetMonsterTemplate(EMonster::Spider), &gp->def.spiderTemplate);
}

TEST_F(GamePlayTest, TrapDoorsOfOneGroupNeverShareATrapRoomAndKeepTheirLinkAfterRestore) {
    NewGameRoot();
    // Two rooms with a trap door and exactly two trap rooms: each door can have its own, but only
    // if none is given out twice.
    gp->def.roomGroups.push_back(Group({"t/trapdoor", "t/plain_0", "t/trapdoor"}));
    gp->def.trapRoomGroups.push_back(Group({"t/cellar", "t/cellar"}));
    Step();
    std::vector<int> linked;
    for (auto& r : gp->instantiatedRooms())
        for (TrapDoor* t : r->gameObject().GetComponentsInChildren<TrapDoor>(true)) {
            ASSERT_TRUE(t->nextRoom());
            // The link has to work in both directions, as the trap room's way back must lead to
            // the very door the player fell through.
            EXPECT_EQ(t->nextRoom()->backwardDoor->connectedTrapDoor(), t);
            linked.push_back(std::dynamic_pointer_cast<DoorStatus>(t->status())->connectedTrapRoomId);
        }
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_NE(linked[0], linked[1]);

    gp->SaveStatus();
    gp->GoHome();
    // The step rebuilds the rooms from the save, so the doors below are collected afresh and not
    // kept from before.
    Step();
    std::vector<int> after;
    for (auto& r : gp->instantiatedRooms())
        for (TrapDoor* t : r->gameObject().GetComponentsInChildren<TrapDoor>(true)) {
            ASSERT_TRUE(t->nextRoom());
            EXPECT_EQ(
                t->nextRoom(),
                gp->GetTrapRoom(std::dynamic_pointer_cast<DoorStatus>(t->status())->connectedTrapRoomId));
            EXPECT_EQ(t->nextRoom()->backwardDoor->connectedTrapDoor(), t);
            after.push_back(std::dynamic_pointer_cast<DoorStatus>(t->status())->connectedTrapRoomId);
        }
    // The ids are gathered room by room, so equality needs the restored rooms in their old order
    // as well as the old links.
    EXPECT_EQ(after, linked);
}

TEST_F(GamePlayTest, RestoredRunWaitsAtHomeThenResumesInTheSavedRoom) {
    MakeGame(5, 4);
    // Groups are added on asking from rooms 3, 7, 11 and 15, so the questions up to 17 leave all
    // five groups, 20 rooms, built.
    for (int id = 0; id < 18; ++id) ASSERT_TRUE(gp->CheckNextRoomSpawned(id));
    ASSERT_EQ(gp->instantiatedRooms().size(), 20u);
    std::vector<int> order;
    for (const auto& s : gp->gameStatus()->roomStatuses) order.push_back(s->roomId);
    gp->gameStatus()->playerStatus->currentRoomId = 17;
    // Room 17 stands at 17 * 24 = 408, so 406 lies inside it and the saved position agrees with
    // the saved room.
    gp->gameStatus()->playerStatus->posX = 17 * 24 - 2;
    gp->gameStatus()->playerStatus->posY = -3;
    gp->SaveStatus();

    gp->GoHome();
    Step();
    EXPECT_FALSE(gp->lastLoadFailed());
    EXPECT_EQ(gp->playButtonText(), "continue");
    // At home the run is loaded, yet the player still waits at the start in room 0; the saved room
    // and position take effect only in LetsGo.
    EXPECT_EQ(gp->currentRoomId(), 0);
    EXPECT_EQ(gp->instantiatedRooms().size(), 20u);
    std::vector<int> restored;
    for (const auto& s : gp->gameStatus()->roomStatuses) restored.push_back(s->roomId);
    EXPECT_EQ(restored, order);
    EXPECT_EQ(ActiveRooms(), (std::vector<int>{0, 1}));
    EXPECT_EQ(player->position(), gp->def.startPos);

    gp->LetsGo();
    EXPECT_EQ(gp->currentRoomId(), 17);
    EXPECT_EQ(gp->currentRoom().get(), gp->GetRoom(17));
    EXPECT_EQ(ActiveRooms(), (std::vector<int>{16, 17, 18}));
    EXPECT_EQ(player->position(), (Vector2{17 * 24 - 2, -3}));
    EXPECT_FALSE(player->inputFrozen());
}

TEST_F(GamePlayTest, ResumingInATrapRoomMakesItsTrapDoorsRoomTheRunsRoom) {
    NewGameRoot();
    gp->def.roomGroups.push_back(Group({"t/plain_0", "t/plain_1", "t/trapdoor"}));
    gp->def.trapRoomGroups.push_back(Group({"t/cellar"}));
    Step();
    // The order of the group is drawn, so the room with the trap door has to be searched for and
    // can be at any of the three places.
    int holder = -1;
    for (std::size_t i = 0; i < gp->instantiatedRooms().size(); ++i)
        if (!gp->instantiatedRooms()[i]->gameObject().GetComponentsInChildren<TrapDoor>(true).empty())
            holder = static_cast<int>(i);
    ASSERT_GE(holder, 0);
    gp->gameStatus()->playerStatus->inTrapRoom = true;
    gp->gameStatus()->playerStatus->currentRoomId = 0;  // trap room 0
    gp->SaveStatus();
    gp->GoHome();
    Step();
    gp->LetsGo();
    // The two differ on purpose: the id keeps the place in the main run, in the room with the trap
    // door, while currentRoom is the trap room the player is really in.
    EXPECT_EQ(gp->currentRoomId(), holder);
    EXPECT_EQ(gp->currentRoom().get(), gp->GetTrapRoom(0));
    EXPECT_TRUE(gp->GetTrapRoom(0)->gameObject().activeSelf());
    EXPECT_EQ(player->currentRoom().get(), gp->GetTrapRoom(0));
}

// A saved run that cannot be used is moved aside and a new run is built in its place.
class BadSaveTest : public RunFixture {
protected:
    std::string SavePath() { return SaveLoadSystem::PathOf(eng->dataFolder(), GamePlay::kStatusKey); }
    // Shared by both kinds of bad save: the game must report the failure, offer a new run with
    // full room counts, and leave the old file only under its new name.
    void ExpectNewRunWithFileSetAside() {
        EXPECT_TRUE(gp->lastLoadFailed());
        EXPECT_EQ(gp->playButtonText(), "play");
        EXPECT_EQ(gp->gameStatus()->roomStatuses.size(), 4u);
        EXPECT_EQ(gp->gameStatus()->trapRoomStatuses.size(), 2u);
        // Writes may still be waiting in the background, so they are finished before the folder is
        // looked at.
        if (auto* w = eng->GetSystem<SaveWriter>()) w->WaitAll();
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_TRUE(std::filesystem::exists(SavePath() + std::string(SaveLoadSystem::kCorruptSuffix)));
    }
};

// The inner braces close the stream before the game is made, so the text is on disk when the run
// is loaded.
TEST_F(BadSaveTest, UnreadableFile) {
    { std::ofstream(SavePath()) << "not a saved run"; }
    MakeGame(2, 4);
    ExpectNewRunWithFileSetAside();
}

// The file itself reads without error here; only its contents do not fit the game, so this fault
// shows up when rooms are matched with templates.
TEST_F(BadSaveTest, RoomNamingNoTemplate) {
    GameStatus saved;
    for (int i = 0; i < 4; ++i) {
        auto s = std::make_shared<RoomStatus>();
        s->groupId = 0;
        s->roomId = i == 2 ? 9 : i;  // the group has four templates: 9 names none
        saved.roomStatuses.push_back(s);
    }
    // Two trap room records match the two trap rooms of the game, which leaves room id 9 as the
    // entry that does not fit.
    for (int j = 0; j < 2; ++j) saved.trapRoomStatuses.push_back(std::make_shared<RoomStatus>());
    ASSERT_TRUE(SaveLoadSystem::Save(RecordStore{eng->dataFolder(), &eng->log(), nullptr}, saved,
                                     GamePlay::kStatusKey));
    MakeGame(2, 4);
    ExpectNewRunWithFileSetAside();
}

}  // namespace
}  // namespace sh::test

namespace sh::test {
namespace {

using GamePlayRestoreTest = RunFixture;

// A restored room becomes active for the first time again, the same moment at which a new room
// spawns its monster. Without telling the two apart, rooms 0 and 1 would end up with two each.
TEST_F(GamePlayRestoreTest, WatchingMonstersNearHomeAreRestoredOnceNotSpawnedAgain) {
    Add("t/eyes", R"({"version": 1, "root": {"name": "Eyes", "components": [{"type": "Monster",
        "monsterType": "RoomMonster_Eyes"}]}})");
    Add("t/watched", R"({"version": 1, "root": {"name": "Watched",
        "components": [{"type": "Room", "roomMonsterType": "RoomMonster_Eyes"}]}})");
    NewGameRoot();
    gp->def.eyesTemplate = {"t/eyes", eng->prefabs().Get("t/eyes")};
    gp->def.roomGroups.push_back(Group({"t/watched", "t/watched", "t/watched"}));
    Step();  // rooms 0 and 1 first become active and spawn their eyes
    // Continuing in room 1 widens the active window to all three rooms, which brings in room 2 for
    // the first time.
    gp->gameStatus()->playerStatus->currentRoomId = 1;
    gp->SaveStatus();

    gp->GoHome();
    Step(2);  // the restored rooms 0 and 1 first become active at home
    gp->LetsGo();
    Step();
    // Room 2 joins the active window only now and spawns its own on its first activation.
    std::size_t held = 0;
    // The room's live list and its saved record are both checked, since an extra entry in the
    // record alone would bring back an extra monster at the next restore.
    for (int i = 0; i < 3; ++i) {
        Room* room = gp->GetRoom(i);
        EXPECT_EQ(room->monsters().size(), 1u) << "room " << i;
        EXPECT_EQ(room->status()->monsterStatuses.size(), 1u) << "room " << i;
        held += room->monsters().size();
    }
    // Counting every monster in the scene against those held by rooms finds one that was created
    // but belongs to no room's list.
    EXPECT_EQ(eng->scene().FindObjectsOfType<Monster>().size(), held) << "no stray monster object";
}

TEST_F(GamePlayRestoreTest, ARunSavedInTheFirstRoomIsAdoptedOnContinue) {
    // A revive in room 0 saves the run there; continuing must give the player that record back.
    MakeGame(1, 4, 0);
    // A reference into the run's own record, so the values set here are exactly what SaveStatus
    // writes.
    auto& ps = *gp->gameStatus()->playerStatus;
    ps.health = 40;
    ps.posX = -2;
    ps.posY = -3;
    gp->SaveStatus();
    gp->GoHome();
    Step();
    gp->LetsGo();
    // This compares pointers: the player must share the restored run's record, so that later
    // changes to health or position reach the next save. Room 0 is also the waiting room at home,
    // so being there already must not skip this step.
    EXPECT_EQ(player->thisStatus(), gp->gameStatus()->playerStatus);
    EXPECT_EQ(player->currentHealth(), 40);
    EXPECT_EQ(player->position(), (Vector2{-2, -3}));
}

}  // namespace
}  // namespace sh::test
