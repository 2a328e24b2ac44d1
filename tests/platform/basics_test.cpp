// Chance, events and the key-value store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>

#include "platform/Event.h"
#include "platform/Files.h"
#include "platform/KeyValueStore.h"
#include "platform/LineWriter.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "support/FileSizeLimit.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Checks the small services the rest of the engine leans on: random draws, listener lists, the
// settings store and atomic file writes. The random and event tests work purely in memory. The
// store tests write a file, open a second store on the same path and compare, so that what is
// checked has really been through the disk. Where an engine is used, a frame hands changes to the
// writer's thread, and the tests must call WaitAll() before reading the file.
TEST(Random, RangesHonourTheirEnds) {
    Random r(42);
    std::set<int> half, full;
    bool floatLow = false, floatHigh = false;
    // With three possible values, 20000 draws leave practically no chance of missing one, so the
    // exact set comparisons below are stable.
    for (int i = 0; i < 20000; ++i) {
        half.insert(r.Range(1, 4));
        full.insert(r.RangeInclusive(1, 3));
        // Floats near 2 are about 2.4e-7 apart, so this range spans only a few representable
        // values and a rounding slip past either end would show quickly.
        float f = r.Range(2.f, 2.000001f);
        EXPECT_GE(f, 2.f);
        EXPECT_LE(f, 2.000001f);
        float v = r.value();
        floatLow |= v == 0.f;
        floatHigh |= v == 1.f;
    }
    EXPECT_EQ(half, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(full, (std::set<int>{1, 2, 3}));
    // Equal ends return that value in both forms, even in the half-open one, where the range would
    // strictly be empty.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.RangeInclusive(5, 5), 5);
    (void)floatLow;
    (void)floatHigh;  // both ends are possible, though rare (1 in 2^24)
}

// Guards the width computation: INT32_MIN to INT32_MAX holds 2^32 values, one more than 32 bits
// can express, and even -5 to INT32_MAX is wider than an int.
TEST(Random, InclusiveRangesReachingTheIntLimitsStayInside) {
    const struct {
        int a, b;
    } cases[] = {
        {-5, INT32_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MIN, -1}, {0, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}};
    Random r(3);
    for (const auto& c : cases) {
        // Summed in 64 bits, since INT32_MAX - 1 plus INT32_MAX would overflow an int. For that
        // pair the middle is INT32_MAX - 1, so sawLow needs the lower value itself to be drawn.
        const std::int64_t middle = (static_cast<std::int64_t>(c.a) + c.b) / 2;
        bool sawLow = false, sawHigh = false;  // draws spread over the whole range
        for (int i = 0; i < 2000; ++i) {
            int v = r.RangeInclusive(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LE(v, c.b) << c.a << ".." << c.b;
            sawLow |= v <= middle;
            sawHigh |= v >= middle;
        }
        EXPECT_TRUE(sawLow && sawHigh) << c.a << ".." << c.b;
    }
}

TEST(Random, SameSeedSameDraws) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Each generator draws once per round, so the three stay in step. A single differing round
        // out of 100 is enough, because two seeds may agree on a value by chance.
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Event, ListenersChangedWhileRaisingTakeEffectNextTime) {
    Event<int, int> ev;
    EXPECT_FALSE(ev.HasListeners());
    ev.Invoke(1, 2);  // no listener: nothing happens
    std::vector<int> got;
    // Declared ahead of the first listener, whose lambda captures it by reference; the id is
    // filled in only when the second listener is added, before anything is raised.
    ListenerId second = 0;
    ListenerId first = ev.Add([&](int a, int b) {
        got.push_back(a + b);
        ev.Remove(second);
    });
    second = ev.Add([&](int a, int) { got.push_back(-a); });
    // The first listener pushes 1 + 2 = 3 and removes the second, which still runs this time and
    // pushes -1. The next raise adds just 3, and removing an id that is already gone does no harm.
    ev.Invoke(1, 2);
    EXPECT_EQ(got, (std::vector<int>{3, -1}));
    ev.Invoke(1, 2);
    EXPECT_EQ(got, (std::vector<int>{3, -1, 3}));
    ev.Remove(first);
    EXPECT_FALSE(ev.HasListeners());

    // A Callback holds one function where an Event holds a list: 10 shows the replacement, 11
    // would mean both ran.
    Callback slot;
    int calls = 0;
    slot.Set([&] { calls += 1; });
    slot.Set([&] { calls += 10; });  // replaces the first
    slot.Invoke();
    EXPECT_EQ(calls, 10);
}

TEST(KeyValueStore, TypedValuesSurviveARestartAndMismatchedTypesReadAsDefault) {
    test::TempDir dir;
    sh::Log log;
    log.SetEcho(false);
    std::string path = Files::Join(dir.path, "prefs.json");
    {
        // This store is destroyed at the end of the block, so the one opened next can know the
        // values only from the file.
        KeyValueStore kv(path, log);
        kv.SetInt("music", 1);
        kv.SetFloat("volume", 0.5f);
        kv.SetString("first_day_played", "900");
        kv.SetInt("gone", 3);
        kv.DeleteKey("gone");
        EXPECT_TRUE(kv.dirty());
        kv.Flush();
        EXPECT_FALSE(kv.dirty());
    }
    KeyValueStore kv(path, log);
    EXPECT_EQ(kv.GetInt("music"), 1);
    EXPECT_FLOAT_EQ(kv.GetFloat("volume"), 0.5f);
    EXPECT_EQ(kv.GetString("first_day_played"), "900");
    EXPECT_FALSE(kv.HasKey("gone"));
    // A stored float is not converted to an int, nor an int to a string; the caller's default
    // comes back instead.
    EXPECT_EQ(kv.GetInt("volume", -1), -1);
    EXPECT_EQ(kv.GetString("music", "none"), "none");
}

TEST(KeyValueStore, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    test::TempDir dir;
    sh::Log log;
    log.SetEcho(false);
    std::string path = Files::Join(dir.path, "prefs.json");
    // The JSON breaks off after a comma, so it cannot be parsed. The unnamed stream closes at the
    // end of the statement, which puts the text on disk before the store opens it.
    std::ofstream(path) << "{\"version\":1, \"values\": {\"music\": 1,";
    KeyValueStore kv(path, log);
    EXPECT_FALSE(kv.HasKey("music"));
    EXPECT_TRUE(Files::Exists(path + ".corrupt"));
    EXPECT_TRUE(log.Contains(path));
    // Setting the damaged file aside must leave the store usable: a new value can still be written
    // under the usual name.
    kv.SetInt("music", 0);
    kv.Flush();
    EXPECT_TRUE(Files::Exists(path));
}

TEST(KeyValueStore, ValuesItCannotReadBackAreRefusedAndBadEntriesDropAlone) {
    test::TempDir dir;
    sh::Log log;
    log.SetEcho(false);
    std::string path = Files::Join(dir.path, "prefs.json");
    {
        KeyValueStore kv(path, log);
        kv.SetFloat("volume", 0.25f);
        // JSON has no notation for NaN or infinity. Both an existing key and a new one are tried,
        // since a refusal must neither overwrite the first nor create the second.
        for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
            kv.SetFloat("volume", bad);
            kv.SetFloat("fresh", bad);
        }
        EXPECT_FLOAT_EQ(kv.GetFloat("volume"), 0.25f);  // the old value stays
        EXPECT_FALSE(kv.HasKey("fresh"));
        EXPECT_TRUE(log.Contains("fresh"));
    }
    {
        // No Flush() was called above, so this also shows that pending values reach the file by
        // the time a store is destroyed.
        KeyValueStore kv(path, log);
        EXPECT_FLOAT_EQ(kv.GetFloat("volume"), 0.25f);
    }
    // Entries a hand or an older build may have written: each bad one goes alone, with a line naming it.
    std::ofstream(path) << R"({"version": 1, "values": {
        "music": 1, "volume": 0.5, "name": "ok",
        "tooBigFloat": 1e39, "longInteger": 123456789012345678901234567890123456789012345678901234567890,
        "wideInteger": 3000000000, "negativeWide": -3000000000, "flag": true, "nothing": null,
        "list": [1], "object": {"a": 1}}})";
    KeyValueStore kv(path, log);
    EXPECT_EQ(kv.GetInt("music"), 1);
    EXPECT_FLOAT_EQ(kv.GetFloat("volume"), 0.5f);
    EXPECT_EQ(kv.GetString("name"), "ok");
    // 1e39 is beyond the largest float, about 3.4e38, and 3000000000 is beyond INT32_MAX,
    // 2147483647. The booleans, null, list and object are none of the three kinds the store keeps.
    for (const char* bad :
         {"tooBigFloat", "longInteger", "wideInteger", "negativeWide", "flag", "nothing", "list", "object"}) {
        EXPECT_FALSE(kv.HasKey(bad)) << bad;
        EXPECT_TRUE(log.Contains(path + ": values." + bad)) << bad;
    }
    // The file as a whole parses, so it is not set aside; only its bad entries are dropped.
    EXPECT_FALSE(Files::Exists(path + ".corrupt"));
    kv.Flush();
    KeyValueStore again(path, log);
    EXPECT_EQ(again.GetInt("music"), 1);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(again.HasKey("tooBigFloat"));
}

// The settings file is written by the writer's thread, never in the frame: a change lands on disk, whole
// (no temporary file left), and one made just before the game quits is not lost, whether or not a frame
// handed it to the writer first.
TEST(KeyValueStore, ChangesLandOffTheFrameAndAQuitRightAfterAChangeKeepsIt) {
    for (const bool frameBeforeQuit : {true, false}) {
        SCOPED_TRACE(frameBeforeQuit ? "a frame, then quit" : "quit without a frame");
        test::TempDir dir;
        const std::string path = Files::Join(dir.path, "prefs.json");
        {
            EngineOptions o;
            o.headless = true;
            o.dataDir = dir.path;
            o.echoLog = false;
            Engine e(o);
            e.prefs().SetInt("sfx", 0);
            // Setting a value changes memory only. The frame below hands it to the writer, which
            // clears dirty, and WaitAll() then makes the file ready to read.
            EXPECT_FALSE(Files::Exists(path));
            e.Frame(1.f / 60);
            EXPECT_FALSE(e.prefs().dirty());
            ASSERT_NE(LineWriter::Of(e), nullptr);
            LineWriter::Of(e)->WaitAll();
            auto text = Files::ReadAll(path);
            ASSERT_TRUE(text);
            EXPECT_NE(text->find("\"sfx\": 0"), std::string::npos);

            e.prefs().SetInt("sfx", 1);
            e.prefs().SetString("key_use", "8");
            if (frameBeforeQuit) e.Frame(1.f / 60);  // the write may still be on its way
            e.Shutdown();
        }
        EXPECT_EQ(Files::RemoveTemporaries(dir.path), 0) << "a half-written settings file was left";
        Log log;
        // The default of -1 tells a lost key apart from both the earlier 0 and the final 1.
        KeyValueStore again(path, log);
        EXPECT_EQ(again.GetInt("sfx", -1), 1);
        EXPECT_EQ(again.GetString("key_use"), "8");
    }
}

// A write the disk refuses keeps the old file, says so once, and goes out again once the disk has room.
int LinesWith(const Log& log, const std::string& fragment) {
    int n = 0;
    // The comparison adds 0 or 1, so a line counts once however often the fragment occurs in it.
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

TEST(KeyValueStore, AFailedWriteIsLoggedOnceAndTriedAgain) {
    test::TestEngine e;
    const std::string path = Files::Join(e->dataFolder(), "prefs.json");
    e->prefs().SetInt("music", 1);
    e.Frames(1);
    LineWriter::Of(*e)->WaitAll();
    // 200 characters cannot fit under the 64-byte limit set below, while the small file already
    // written stays as the old version to be kept.
    e->prefs().SetString("name", std::string(200, 'x'));
    {
        test::FileSizeLimit full(64);
        // Three rounds give the store several chances to fail, which is what makes the count of
        // one log line below meaningful.
        for (int i = 0; i < 3; ++i) {
            e.Frames(1);
            LineWriter::Of(*e)->WaitAll();
        }
        e.Frames(1);  // the writer's answer comes back through the task queue
    }
    EXPECT_EQ(LinesWith(e->log(), "settings not saved"), 1);
    EXPECT_EQ(Files::ReadAll(path)->find("xxx"), std::string::npos) << "the old file is kept";
    // The limit ended with its block. No value is set again here, so the text can reach the disk
    // only because the store kept the failed change and retried it.
    for (int i = 0; i < 2; ++i) {
        e.Frames(1);
        LineWriter::Of(*e)->WaitAll();
    }
    EXPECT_NE(Files::ReadAll(path)->find(std::string(200, 'x')), std::string::npos);
    EXPECT_EQ(LinesWith(e->log(), "settings not saved"), 1);
}

TEST(Files, FailedAtomicWriteKeepsTheOldFile) {
    test::TempDir dir;
    std::string path = Files::Join(dir.path, "run.voP");
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    {
        // "new" is three bytes against a limit of two, so the write fails partway. The old file
        // survives because the path itself is not written in place.
        test::FileSizeLimit full(2);
        auto r = Files::WriteAtomic(path, "new");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(path), std::string::npos);
    }
    EXPECT_EQ(*Files::ReadAll(path), "old");
    EXPECT_EQ(Files::RemoveTemporaries(dir.path), 0) << "the failed write left its temporary file";

    // With a third argument the previous contents are kept under that name, so "old" moves to the
    // .bak file as "new" takes its place.
    ASSERT_TRUE(Files::WriteAtomic(path, "new", path + ".bak"));
    EXPECT_EQ(*Files::ReadAll(path), "new");
    EXPECT_EQ(*Files::ReadAll(path + ".bak"), "old");
}

}  // namespace
}  // namespace sh
