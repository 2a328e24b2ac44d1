// Recovering a run from its backup, files planted in the data folder, and crafted record bodies.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "core/CoreFixture.h"
#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/RecordBytes.h"
#include "core/SaveLoadSystem.h"
#include "core/SaveWriter.h"
#include "core/UserData.h"
#include "core/VisibleItemStatus.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace sh {
namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line reads them. Opening by path follows a symlink, so tests that plant a link
// must write its target first and link afterwards.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
std::string ReadFile(const std::string& path) {
    // A file that cannot be read comes back as an empty string, the same as an empty file, so
    // callers that compare contents need no separate check for failure.
    return Files::ReadAll(path, nullptr, false).value_or("");
}
GameStatus RunWith(int coins) {
    GameStatus run;
    run.coinCollected = coins;
    return run;
}
// Decodes this one file by itself, with no engine and no fallback to the backup, so it shows what
// is really stored under that name. A file that is absent or refused gives -1, which no test saves
// as a count, so comparing with an expected count fails cleanly.
int CoinsIn(const std::string& file) {
    auto r = SaveLoadSystem::Decode<GameStatus>(ReadFile(file), file);
    return r ? r.record->coinCollected : -1;
}

class SaveRecoveryTest : public test::CoreTest {
protected:
    std::string path = File("gamestatus.voP");
    // Built from path, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string backup = path + ".bak";
};

// What can be found where the run's file should be, with a good backup beside it.
struct InTheWay {
    const char* name;
    std::function<void(const std::string& path, const std::string& folder)> plant;
    // GoogleTest finds this by argument lookup and prints the case by its name instead of dumping
    // the bytes of the struct.
    friend void PrintTo(const InTheWay& w, std::ostream* os) { *os << w.name; }
};

class RecoverFromBackupTest : public SaveRecoveryTest, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(RecoverFromBackupTest, TheBackupIsLoadedPutBackAndKeptByLaterSaves) {
    // Two saves are needed to get a backup: the second moves the run with 1 coin to the backup and
    // leaves 2 coins in the main file. The differing counts then tell which file a load came from.
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(1), "gamestatus"));
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(2), "gamestatus"));
    const std::string goodBackup = ReadFile(backup);
    ASSERT_EQ(CoinsIn(backup), 1);
    GetParam().plant(path, folder.path);

    // The key must count as present even when only the backup is left, as in the Missing case.
    ASSERT_TRUE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
    auto r = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_TRUE(r.fromBackup);
    EXPECT_EQ(r.record->coinCollected, 1);
    // Compared byte for byte with the copy taken before planting, because recovery must copy the
    // backup into place and not move or rewrite it. Otherwise a failure halfway could lose the
    // last good run.
    EXPECT_EQ(ReadFile(backup), goodBackup) << "the backup was touched during the recovery";
    EXPECT_EQ(Files::KindOf(path), Files::Kind::File);
    EXPECT_EQ(CoinsIn(path), 1);

    // The next start reads the restored file, and the next saves keep the recovered run as the backup.
    auto again = SaveLoadSystem::Load<GameStatus>(*engine, "gamestatus");
    ASSERT_TRUE(again) << FormatDataErrors(again.errors);
    EXPECT_FALSE(again.fromBackup);
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(3), "gamestatus"));
    // The restored run with 1 coin becomes the backup when 3 is saved. Had the planted file been
    // rotated instead, it would have replaced the only good copy.
    EXPECT_EQ(CoinsIn(backup), 1);
    EXPECT_EQ(CoinsIn(path), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, RecoverFromBackupTest,
    ::testing::Values(
        InTheWay{"Missing", [](const std::string& p, const std::string&) { ::unlink(p.c_str()); }},
        InTheWay{"Damaged",
                 [](const std::string& p, const std::string&) {
                     std::string b = ReadFile(p);
                     // Flips one bit and keeps the size, so only a check of the contents can
                     // notice. The byte lies in the 4-byte coin count that ends the record: 2
                     // coins would read as 2 + 0x1000 = 4098, a believable number if the checksum
                     // were ignored.
                     b[b.size() - 3] ^= 0x10;
                     WriteFile(p, b);
                 }},
        InTheWay{"Folder",
                 [](const std::string& p, const std::string&) {
                     ::unlink(p.c_str());
                     // The folder is given a child so that it is not empty, which means neither a
                     // plain rmdir nor a rename over it can clear the way.
                     ASSERT_TRUE(Files::CreateDirectories(p + "/inside"));
                 }},
        // A symlink is never followed, even to a readable record.
        InTheWay{"SymlinkToARecord",
                 [](const std::string& p, const std::string& dir) {
                     std::string elsewhere = dir + "/elsewhere.voP";
                     // The target is a fully valid record with a count of its own, so a load that
                     // followed the link would succeed with 99 coins and fail the test's check for
                     // 1.
                     WriteFile(elsewhere, SaveLoadSystem::Encode(RunWith(99)));
                     ::unlink(p.c_str());
                     ASSERT_EQ(::symlink(elsewhere.c_str(), p.c_str()), 0);
                 }},
        // A record whose player stands at a position physics cannot hold is as bad as a damaged one.
        InTheWay{"PlayerNotFinite",
                 [](const std::string& p, const std::string&) {
                     GameStatus run = RunWith(2);
                     run.playerStatus->posX = std::numeric_limits<float>::quiet_NaN();
                     // Encoding gives the record a correct checksum, so it can be refused only by
                     // the check on the decoded values.
                     WriteFile(p, SaveLoadSystem::Encode(run));
                 }}),
    [](const ::testing::TestParamInfo<InTheWay>& p) { return std::string(p.param.name); });

TEST_F(SaveRecoveryTest, FolderInTheWayWithoutBackupIsSetAsideAndSavesWorkAgain) {
    ASSERT_TRUE(Files::CreateDirectories(path));
    // Anything under the name counts as a key, even a folder. The load then finds no backup to
    // turn to, returns null and frees the name, which is what lets the save below succeed.
    EXPECT_TRUE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
    EXPECT_EQ(SaveLoadSystem::LoadOrSetAside<GameStatus>(*engine, "gamestatus"), nullptr);
    EXPECT_TRUE(engine->log().Contains("is a folder"));
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(4), "gamestatus"));
    EXPECT_EQ(CoinsIn(path), 4);
}

TEST_F(SaveRecoveryTest, SymlinksArePlacedNotWrittenThrough) {
    const std::string outside = File("outside.txt");
    WriteFile(outside, "not ours");
    ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
    // Where a fixed temporary name would have been.
    ASSERT_EQ(::symlink(outside.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (backup + ".tmp").c_str()), 0);

    // The first save has to replace the link at path with a real file, and the second has to move
    // that file to the backup. Writing through any of the three links would change outside.txt.
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(5), "gamestatus"));
    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(6), "gamestatus"));
    EXPECT_EQ(ReadFile(outside), "not ours");
    EXPECT_EQ(Files::KindOf(path), Files::Kind::File);
    EXPECT_EQ(CoinsIn(path), 6);
    EXPECT_EQ(CoinsIn(backup), 5);
}

TEST_F(SaveRecoveryTest, LeftoverTemporariesGoAtStartAndOnDelete) {
    // A temporary is named after its target plus a dot, twelve hex digits and .tmp. The file
    // notes.tmp lacks the hex part, so the cleanup must leave it alone.
    const std::string mine = path + ".0123456789ab.tmp", prefs = File("prefs.json.abcdef012345.tmp");
    const std::string notOurs = File("notes.tmp");
    for (const auto& f : {mine, prefs, notOurs}) WriteFile(f, "half");
    // Adding the system is what runs the cleanup at start; nothing is saved before the checks that
    // follow.
    engine->AddSystem<SaveWriter>(*engine);
    EXPECT_FALSE(Files::Exists(mine));
    EXPECT_FALSE(Files::Exists(prefs));
    EXPECT_TRUE(Files::Exists(notOurs));
    EXPECT_TRUE(engine->log().Contains("removed 2 unfinished temporary files"));

    ASSERT_TRUE(SaveLoadSystem::Save(*engine, RunWith(1), "gamestatus"));
    // Leftovers are planted beside both the record and its backup, since Delete has to clear the
    // temporaries of both. RemoveTemporaries returns how many it removed, so 0 proves none were
    // left.
    WriteFile(path + ".fedcba987654.tmp", "half");
    WriteFile(backup + ".fedcba987654.tmp", "half");
    SaveLoadSystem::Delete(*engine, "gamestatus");
    EXPECT_EQ(Files::RemoveTemporaries(folder.path), 0) << "Delete left a temporary file";
    EXPECT_FALSE(SaveLoadSystem::HasKey(*engine, "gamestatus"));
}

// Overwrites eight bytes in place, lowest byte first, and never grows the string, so at + 8 must
// not pass its end. For 2^40 the byte at + 5 becomes 1 and the other seven become 0.
void PutU64(std::string& bytes, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// A body crafted to pass the checksum. Each is refused with a reason, before any large allocation.
struct Crafted {
    const char* name;
    // A function rather than ready bytes, so that each record is encoded when its test runs and
    // not while the suite is being registered.
    std::function<std::string()> file;
    const char* reason;
    friend void PrintTo(const Crafted& c, std::ostream* os) { *os << c.name; }
};

class CraftedRecordTest : public ::testing::TestWithParam<Crafted> {};

TEST_P(CraftedRecordTest, IsRefusedWithAReason) {
    // The name passed here is not opened; it only labels the messages, which is why the errors are
    // searched for "run.voP: ".
    auto r = SaveLoadSystem::Decode<GameStatus>(GetParam().file(), "run.voP");
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_NE(FormatDataErrors(r.errors).find("run.voP: "), std::string::npos) << FormatDataErrors(r.errors);
    EXPECT_NE(FormatDataErrors(r.errors).find(GetParam().reason), std::string::npos)
        << FormatDataErrors(r.errors);
}

// One room holding a door and then an item at x. The door puts a type name into the body for
// HugeTypeNameLength to find, and x decides whether the record is acceptable.
GameStatus WithLooseItem(float x) {
    GameStatus run;
    auto room = std::make_shared<RoomStatus>();
    auto item = std::make_shared<VisibleItemStatus>();
    item->posX = x;
    room->furniteStatuses = {std::make_shared<DoorStatus>(), item};
    run.roomStatuses = {room};
    return run;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CraftedRecordTest,
    ::testing::Values(
        // 40 bytes: the header and a room count of 2^40.
        Crafted{"HugeRoomCount",
                [] {
                    std::string body(8, '\0');
                    // The count fills the whole body, so no room data follows it and a reader that
                    // trusted it would reserve space for 2^40 rooms.
                    PutU64(body, 0, std::uint64_t{1} << 40);
                    return test::Reframe(SaveLoadSystem::Encode(GameStatus{}), body);
                },
                "a length of 1099511627776"},
        Crafted{"HugeTypeNameLength",
                [] {
                    std::string file = SaveLoadSystem::Encode(WithLooseItem(1));
                    std::string body = file.substr(SaveLoadSystem::kHeaderSize);
                    auto at = body.find("DoorStatus");
                    // The 64-bit length of a type name stands directly before its characters, so
                    // stepping back 8 from the match lands on it.
                    PutU64(body, at - 8, std::uint64_t{1} << 62);
                    return test::Reframe(file, body);
                },
                "a length of"},
        Crafted{"TruthValueTwo",
                [] {
                    std::string file = SaveLoadSystem::Encode(GameStatus{});
                    std::string body = file.substr(SaveLoadSystem::kHeaderSize);
                    body[body.size() - 5] = 2;  // boosterUIOpened, before the 4-byte coin count
                    return test::Reframe(file, body);
                },
                "truth value of 2"},
        Crafted{"InfiniteHealth",
                [] {
                    GameStatus run;
                    run.playerStatus->health = std::numeric_limits<float>::infinity();
                    return SaveLoadSystem::Encode(run);
                },
                "not finite"},
        Crafted{"PlayerFarAway",
                [] {
                    GameStatus run;
                    // This value is finite and so passes the check that stops infinity and NaN;
                    // only the range check can refuse it.
                    run.playerStatus->posY = 1e30f;
                    return SaveLoadSystem::Encode(run);
                },
                "out of range"},
        Crafted{"LooseItemNotANumber", [] { return SaveLoadSystem::Encode(WithLooseItem(std::nanf(""))); },
                "not finite"}),
    [](const ::testing::TestParamInfo<Crafted>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sh
