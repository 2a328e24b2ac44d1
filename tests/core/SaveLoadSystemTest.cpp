/*
 * Exercises saving and loading of records on real files in a temporary folder, from a whole run
 * tree down to single damaged bytes. The main path saves a tree built by one helper, loads it and
 * lets a second helper check it field by field, so those two must change together. The damage
 * cases write altered bytes straight to disk behind the store's back, then check the status, the
 * error text and which files remain. The last group adds a background writer to the engine, where
 * Save only queues the work, so its tests control when that work runs before they look at the
 * disk.
 */
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/BookCaseStatus.h"
#include "core/CoreFixture.h"
#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/LockPartStatus.h"
#include "core/RecordBytes.h"
#include "core/SaveLoadSystem.h"
#include "core/SaveWriter.h"
#include "core/TableStatus.h"
#include "core/UserData.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/FileSizeLimit.h"

namespace sh {
namespace {

using test::CoreTest;
using test::Reframe;

// A missing file reads as an empty string here, so callers that care whether the file exists must
// check that separately.
std::string ReadFile(const std::string& path) {
    return Files::ReadAll(path).value_or("");
}
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a tree with the cases a plain field copy would lose: derived records held through base
// pointers, a null entry, and objects reachable by two paths. Most values are picked to be
// unlikely defaults, so a field that is skipped on save or load shows up in ExpectMixedTree.
std::shared_ptr<GameStatus> MixedTree() {
    auto run = std::make_shared<GameStatus>();
    auto room = std::make_shared<RoomStatus>();
    room->groupId = 2;
    room->roomId = 5;
    room->roomMonsterSpawned = true;
    auto door = std::make_shared<DoorStatus>();
    door->Open();
    door->connectedTrapRoomId = 3;
    door->PutItem(EPickable::Key);
    auto loose = std::make_shared<VisibleItemStatus>();
    loose->itemType = EPickable::Painting_Hexa;
    loose->posX = 1.5f;
    loose->posY = -2.25f;
    loose->texAngle = 90;
    auto book = std::make_shared<BookCaseStatus>();
    book->itemType = EPickable::Lockpick;
    auto lock = std::make_shared<LockPartStatus>();
    lock->placeItem = EPickable::Painting_Square;
    auto table = std::make_shared<TableStatus>();
    table->releasedSpiders = true;
    // A plain base object among the derived ones, so the loader must also be able to restore the
    // base type itself.
    auto plain = std::make_shared<FurniteStatus>();
    plain->Interact();
    // ExpectMixedTree finds these by position, 0 for the door up to 6 for the plain one, with the
    // null at 1. Append new kinds at the end, or renumber the checks.
    room->furniteStatuses = {door, nullptr, loose, book, lock, table, plain};
    // The same loose item is also in the room's list of popped items: it must come back as one object.
    room->popVIStatus = {loose};
    // The same pointer goes into this room and into the trap room below, so sharing has to survive
    // between separate rooms and not just inside one.
    auto rush = std::make_shared<MonsterStatus>(EMonster::RoomMonster_Rush, EMonsterState::chase);
    rush->rushChaseToX = 12;
    room->monsterStatuses = {rush};
    room->lightBulbStatuses = {std::make_shared<LightBulbStatus>(LightBulbStatus{true, false})};
    room->lightSwitcherStatuses = {std::make_shared<LightSwitcherStatus>(LightSwitcherStatus{true})};
    run->roomStatuses = {room};
    auto trap = std::make_shared<RoomStatus>();
    trap->monsterStatuses = {rush};  // the seeking/rushing monsters are shared across rooms as well
    run->trapRoomStatuses = {trap};
    run->playerStatus->currentItem = EPickable::Flash_Light;
    run->playerStatus->flashLightBattety = 42.5f;
    run->playerStatus->inTrapRoom = true;
    run->coinCollected = 17;
    run->boosterUIOpened = true;
    return run;
}

// A failed ASSERT leaves only this helper, not the test that called it. The size and null checks
// come before each index or dereference that relies on them, so a bad load reports a failure
// instead of crashing.
void ExpectMixedTree(const GameStatus& run) {
    ASSERT_EQ(run.roomStatuses.size(), 1u);
    const RoomStatus& room = *run.roomStatuses[0];
    EXPECT_EQ(room.groupId, 2);
    EXPECT_EQ(room.roomId, 5);
    EXPECT_TRUE(room.roomMonsterSpawned);
    ASSERT_EQ(room.furniteStatuses.size(), 7u);
    auto* door = dynamic_cast<DoorStatus*>(room.furniteStatuses[0].get());
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->opened);
    EXPECT_EQ(door->connectedTrapRoomId, 3);
    EXPECT_EQ(door->items, std::vector<EPickable>{EPickable::Key});
    EXPECT_EQ(room.furniteStatuses[1], nullptr);
    auto* loose = dynamic_cast<VisibleItemStatus*>(room.furniteStatuses[2].get());
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->itemType, EPickable::Painting_Hexa);
    // Exact comparison is fine for these floats: 1.5, -2.25 and 42.5 have exact binary forms, so
    // any difference comes from the round trip and not from rounding.
    EXPECT_EQ(loose->posX, 1.5f);
    EXPECT_EQ(loose->posY, -2.25f);
    EXPECT_EQ(loose->texAngle, 90);
    ASSERT_NE(dynamic_cast<BookCaseStatus*>(room.furniteStatuses[3].get()), nullptr);
    EXPECT_EQ(dynamic_cast<BookCaseStatus*>(room.furniteStatuses[3].get())->itemType, EPickable::Lockpick);
    ASSERT_NE(dynamic_cast<LockPartStatus*>(room.furniteStatuses[4].get()), nullptr);
    EXPECT_EQ(dynamic_cast<LockPartStatus*>(room.furniteStatuses[4].get())->placeItem,
              EPickable::Painting_Square);
    ASSERT_NE(dynamic_cast<TableStatus*>(room.furniteStatuses[5].get()), nullptr);
    EXPECT_TRUE(dynamic_cast<TableStatus*>(room.furniteStatuses[5].get())->releasedSpiders);
    const FurniteStatus& plain = *room.furniteStatuses[6];
    // A dynamic_cast to FurniteStatus would succeed for every derived type too; typeid on the
    // reference compares the actual type of the object.
    EXPECT_EQ(typeid(plain), typeid(FurniteStatus));
    EXPECT_TRUE(plain.interacted);

    ASSERT_EQ(room.popVIStatus.size(), 1u);
    EXPECT_EQ(room.popVIStatus[0].get(), loose) << "a record held in two places must load as one object";
    ASSERT_EQ(room.monsterStatuses.size(), 1u);
    EXPECT_EQ(room.monsterStatuses[0]->monsterType, EMonster::RoomMonster_Rush);
    EXPECT_EQ(room.monsterStatuses[0]->currentState, EMonsterState::chase);
    EXPECT_EQ(room.monsterStatuses[0]->rushChaseToX, 12);
    ASSERT_EQ(run.trapRoomStatuses.size(), 1u);
    ASSERT_EQ(run.trapRoomStatuses[0]->monsterStatuses.size(), 1u);
    // Compares the pointers, not the contents: two equal copies would fail here.
    EXPECT_EQ(run.trapRoomStatuses[0]->monsterStatuses[0], room.monsterStatuses[0]);
    EXPECT_TRUE(room.lightBulbStatuses.at(0)->circuitBreak);
    EXPECT_FALSE(room.lightBulbStatuses.at(0)->on);
    EXPECT_TRUE(room.lightSwitcherStatuses.at(0)->switched);
    ASSERT_NE(run.playerStatus, nullptr);
    EXPECT_EQ(run.playerStatus->currentItem, EPickable::Flash_Light);
    EXPECT_EQ(run.playerStatus->flashLightBattety, 42.5f);
    EXPECT_TRUE(run.playerStatus->inTrapRoom);
    EXPECT_EQ(run.coinCollected, 17);
    EXPECT_TRUE(run.boosterUIOpened);
}

TEST(SaveLoadPath, OneSlashBetweenRootKeyAndFolder) {
    EXPECT_EQ(SaveLoadSystem::PathOf("/data", "gamestatus"), "/data/gamestatus.voP");
    // An empty folder must behave like an omitted one and not leave a double slash.
    EXPECT_EQ(SaveLoadSystem::PathOf("/data", "user_data", ""), "/data/user_data.voP");
    EXPECT_EQ(SaveLoadSystem::PathOf("/data", "gamestatus", "slot1"), "/data/slot1/gamestatus.voP");
}

class SaveLoadTest : public CoreTest {
protected:
    std::string path = File("gamestatus.voP");
};

TEST_F(SaveLoadTest, TreeComesBackWithTypesNullsAndSharedRecords) {
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, *MixedTree(), "gamestatus"));
    EXPECT_TRUE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
    auto loaded = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << FormatDataErrors(loaded.errors);
    EXPECT_FALSE(loaded.fromBackup);
    ExpectMixedTree(*loaded.record);
}

TEST_F(SaveLoadTest, FreshWalletRoundTrip) {
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, UserData{}, UserData::kKey));
    auto w = SaveLoadSystem::Load<UserData>(*engine, UserData::kKey);
    ASSERT_TRUE(w) << FormatDataErrors(w.errors);
    EXPECT_EQ(w.record->coin, 0);
    EXPECT_EQ(w.record->vitamin, 0);
    EXPECT_EQ(w.record->lockpick, 0);
    // The one count in a fresh wallet that does not start at zero.
    EXPECT_EQ(w.record->flashLight, 1);
    EXPECT_EQ(w.record->dedCount, 0);
}

// An absent file is reported as Missing, not Unreadable, which lets a caller tell a first start
// from a damaged save. Deleting an absent key must also stay silent in the log.
TEST_F(SaveLoadTest, MissingKeyLogsThePathAndDeleteDoesNothing) {
    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    EXPECT_EQ(r.status, LoadStatus::Missing);
    EXPECT_EQ(r.record, nullptr);
    EXPECT_TRUE(engine->log().Contains("save file not found in " + path));
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
    SaveLoadSystem::Delete(*engine, "gamestatus");
    EXPECT_FALSE(engine->log().Contains("cannot delete"));
}

TEST_F(SaveLoadTest, FolderVariantCreatesItsFolder) {
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, UserData{}, "wallet", "slot1"));
    EXPECT_TRUE(Files::Exists(File("slot1/wallet.voP")));
    EXPECT_TRUE(SaveLoadSystem::HasKey(*engine, "wallet", "slot1"));
    // The folder is part of the key's location, so the same name without it is a different record.
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "wallet"));
}

TEST_F(SaveLoadTest, DeleteRemovesTheFileAndItsBackup) {
    SaveLoadSystem::Save(*engine, GameStatus{}, "gamestatus");
    // The backup appears only with the second save, which keeps the first one's file as .bak.
    SaveLoadSystem::Save(*engine, GameStatus{}, "gamestatus");
    ASSERT_TRUE(Files::Exists(path + ".bak"));
    SaveLoadSystem::Delete(*engine, "gamestatus");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Files::Exists(path + ".bak"));
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
}

// One way to spoil a good file. `apply` receives the bytes of a valid save and returns what to put
// in its place; `reason` has to occur somewhere in the formatted errors, so rewording a loader
// message means updating it here.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> apply;
    const char* reason;  // part of the error
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class UnreadableFileTest : public SaveLoadTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(UnreadableFileTest, LoadFailsAndTheFileIsSetAside) {
    // Saved just once, so there is no .bak to fall back on and the damage has to surface as
    // Unreadable.
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, *MixedTree(), "gamestatus"));
    WriteFile(path, GetParam().apply(ReadFile(path)));

    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_EQ(r.record, nullptr);
    EXPECT_NE(FormatDataErrors(r.errors).find(path + ": "), std::string::npos) << FormatDataErrors(r.errors);
    EXPECT_NE(FormatDataErrors(r.errors).find(GetParam().reason), std::string::npos)
        << FormatDataErrors(r.errors);

    EXPECT_EQ(SaveLoadSystem::LoadOrSetAside<GameStatus>(*engine, "gamestatus"), nullptr);
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Files::Exists(path + ".corrupt"));
    EXPECT_TRUE(engine->log().Contains("moved aside as " + path + ".corrupt"));
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
}

// Each case is meant to get past the checks before it and fail at its own, which the expected
// reason proves. For example, OtherRecordType is a valid encoded file of another type, and
// BytesAfterRecord has a matching length and checksum but four extra bytes. The names become test
// name suffixes, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Damages, UnreadableFileTest,
    ::testing::Values(
        Damage{"Empty", [](const std::string&) { return std::string(); }, "shorter than the header"},
        Damage{"CutInHeader", [](const std::string& g) { return g.substr(0, 10); },
               "shorter than the header"},
        Damage{"CutInBody", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "truncated"},
        Damage{"WrongMagic",
               [](const std::string& g) {
                   std::string b = g;
                   b[0] = 'X';
                   return b;
               },
               "wrong magic"},
        Damage{"NewerFormat",
               [](const std::string& g) {
                   std::string b = g;
                   // The magic at the start stays intact, so the loader gets as far as the version
                   // number and reports this 9.
                   b[4] = 9;
                   return b;
               },
               "format version 9"},
        Damage{"FlippedBodyByte",
               [](const std::string& g) {
                   std::string b = g;
                   // The file keeps its size, so the stored length still agrees and only the
                   // checksum can notice the change.
                   b[b.size() / 2] ^= 0x40;
                   return b;
               },
               "checksum"},
        Damage{"OtherRecordType", [](const std::string&) { return SaveLoadSystem::Encode(UserData{}); },
               "not GameStatus"},
        // Header and checksum right, body cut short: the decoder itself runs out of bytes.
        Damage{"BodyEndsEarly",
               [](const std::string& g) {
                   std::string body = g.substr(SaveLoadSystem::kHeaderSize);
                   // Reframe recomputes length and checksum for the shortened body, so neither of
                   // those checks stops the load first.
                   return Reframe(g, body.substr(0, body.size() / 3));
               },
               "cannot decode"},
        Damage{
            "BytesAfterRecord",
            [](const std::string& g) { return Reframe(g, g.substr(SaveLoadSystem::kHeaderSize) + "junk"); },
            "left over"}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST_F(SaveLoadTest, UnreadableFileFallsBackToTheBackupAndRestoresIt) {
    GameStatus first;
    first.coinCollected = 1;
    GameStatus second;
    second.coinCollected = 2;
    SaveLoadSystem::Save(*engine, first, "gamestatus");
    SaveLoadSystem::Save(*engine, second, "gamestatus");
    std::string damaged = ReadFile(path);
    // Flips one bit in the last body byte; header and length stay right, so the main file fails
    // while the .bak from the second save is untouched.
    damaged.back() ^= 1;
    WriteFile(path, damaged);

    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_TRUE(r.fromBackup);
    // The backup holds the run before the latest save, so falling back costs one save: 1 comes
    // back, not 2.
    EXPECT_EQ(r.record->coinCollected, 1);
    EXPECT_TRUE(Files::Exists(path + ".corrupt"));
    // The good copy is back in place, so the next start and the next save's backup use it.
    auto again = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(again) << FormatDataErrors(again.errors);
    EXPECT_FALSE(again.fromBackup);
    EXPECT_EQ(again.record->coinCollected, 1);
}

TEST_F(SaveLoadTest, BrokenFileAndBrokenBackupAreBothSetAside) {
    SaveLoadSystem::Save(*engine, GameStatus{}, "gamestatus");
    SaveLoadSystem::Save(*engine, GameStatus{}, "gamestatus");
    // Two saves came first so that a .bak exists to be spoiled as well.
    WriteFile(path, "garbage");
    WriteFile(path + ".bak", "garbage too");
    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    ASSERT_EQ(r.errors.size(), 2u) << FormatDataErrors(r.errors);
    // Errors come in the order the files are tried, the main file and then its backup.
    EXPECT_EQ(r.errors[0].file, path);
    EXPECT_EQ(r.errors[1].file, path + ".bak");
    EXPECT_EQ(SaveLoadSystem::LoadOrSetAside<GameStatus>(*engine, "gamestatus"), nullptr);
    EXPECT_TRUE(Files::Exists(path + ".corrupt"));
    EXPECT_TRUE(Files::Exists(path + ".bak.corrupt"));
    EXPECT_FALSE(Files::Exists(path + ".bak"));
}

// The disk fills up half way through the write (chmod would not stop root).
TEST_F(SaveLoadTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    GameStatus old;
    old.coinCollected = 7;
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, old, "gamestatus"));
    GameStatus newer;
    newer.coinCollected = 8;
    {
        // The limit is the header size, less than a whole record, so the write cannot complete.
        // The block ends before the load, which keeps the limit to the failing save.
        test::FileSizeLimit full(SaveLoadSystem::kHeaderSize);
        EXPECT_FALSE(SaveLoadSystem::Save(*engine, newer, "gamestatus"));
    }
    EXPECT_TRUE(engine->log().Contains("cannot save " + path));
    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_EQ(r.record->coinCollected, 7);
}

TEST_F(SaveLoadTest, FolderThatCannotBeCreatedFailsTheSave) {
    // A regular file already holds the name slot1, so no folder of that name can be made.
    WriteFile(File("slot1"), "a file where the folder should be");
    EXPECT_FALSE(SaveLoadSystem::Save(*engine, UserData{}, "wallet", "slot1"));
    EXPECT_TRUE(engine->log().Contains("cannot save"));
}

class BackgroundSaveTest : public SaveLoadTest {
protected:
    void SetUp() override {
        SaveLoadTest::SetUp();
        // The writer is added to the engine, so the base SetUp has to run first. Without this
        // system, as in the tests above, Save does its write before returning and its result tells
        // whether the write worked.
        writer = &engine->AddSystem<SaveWriter>(*engine);
    }
    // Not owned here; it must not be used once the engine has been reset.
    SaveWriter* writer = nullptr;
};

// There is no WaitAll before the reads, so HasKey, Load and Delete must themselves take account of
// writes that are still queued. The newest of the five saves has to win, which gives 5.
TEST_F(BackgroundSaveTest, LaterReadsOfTheKeySeeTheQueuedTree) {
    for (int i = 1; i <= 5; ++i) {
        GameStatus run;
        run.coinCollected = i;
        ASSERT_TRUE(SaveLoadSystem::Save(*engine, run, "gamestatus"));
    }
    EXPECT_TRUE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_EQ(r.record->coinCollected, 5);

    ASSERT_TRUE(SaveLoadSystem::Save(*engine, *MixedTree(), "gamestatus"));
    SaveLoadSystem::Delete(*engine, "gamestatus");
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
    // Gives any write still in the queue the chance to land before the file is looked for; without
    // it the check could pass merely by being early.
    writer->WaitAll();
    EXPECT_FALSE(Files::Exists(path)) << "a queued write must not bring a deleted record back";
}

TEST_F(BackgroundSaveTest, FailureIsLoggedOnTheMainThreadAndTheOldFileKept) {
    GameStatus old;
    old.coinCollected = 7;
    SaveLoadSystem::Save(*engine, old, "gamestatus");
    // The old record must be on disk before the limit applies, or this first write could fail as
    // well.
    writer->WaitAll();
    {
        test::FileSizeLimit full(SaveLoadSystem::kHeaderSize);
        // True here means only that the save was queued; the failure comes later, through the log.
        EXPECT_TRUE(SaveLoadSystem::Save(*engine, GameStatus{}, "gamestatus"));
        // Waits inside the block so that the write runs while the limit is in force.
        writer->WaitAll();
    }
    EXPECT_FALSE(engine->log().Contains("cannot save")) << "logged off the main thread";
    // The failure is held back until the engine's next step, which is what puts the log entry on
    // the main thread.
    Step();
    EXPECT_TRUE(engine->log().Contains("cannot save " + path));
    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_EQ(r.record->coinCollected, 7);
}

TEST_F(BackgroundSaveTest, PendingWritesReachTheDiskWhenTheEngineCloses) {
    GameStatus run;
    run.coinCollected = 3;
    SaveLoadSystem::Save(*engine, run, "gamestatus");
    // Closing the engine has to finish the queued write. Its log goes with it, so the load below
    // uses a store of its own on the same folder and sees only what reached the disk.
    engine.reset();
    Log log;
    log.SetEcho(false);
    auto r = SaveLoadSystem::Load<GameStatus>(RecordStore{folder.path, &log, nullptr}, "gamestatus");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_EQ(r.record->coinCollected, 3);
}

TEST(FurniteStatusOps, PickedRemovesOnlyTheFirstEqualItem) {
    FurniteStatus f;
    f.PutItem(EPickable::Coin);
    f.PutItem(EPickable::Key);
    f.PutItem(EPickable::Coin);
    // Coin, Key, Coin becomes Key, Coin: the later duplicate stays and the order is kept. Picking
    // an item that is not there, as with the Lockpick below, changes nothing.
    f.ItemPicked(EPickable::Coin);
    EXPECT_EQ(f.items, (std::vector<EPickable>{EPickable::Key, EPickable::Coin}));
    f.ItemPicked(EPickable::Lockpick);
    EXPECT_EQ(f.items.size(), 2u);
    DoorStatus d;
    // Calls go through the base reference, the way code holding an entry of furniteStatuses would
    // make them.
    FurniteStatus& asBase = d;
    asBase.Interact();
    asBase.Uninteract();
    EXPECT_FALSE(d.interacted);
}

}  // namespace
}  // namespace sh
