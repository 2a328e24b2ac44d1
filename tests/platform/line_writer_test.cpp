// The engine's writer: lines reach their files in order across frames and files, a file rotates between
// whole lines, nothing queued is lost at shutdown, and a file that cannot be written is logged; whole files
// are replaced in the order queued (a newer one over a waiting one), can be waited for, and a failure is
// told even when no frame follows it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "platform/Log.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

std::vector<std::string> LinesOf(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(Files::ReadAll(file).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LineWriter, KeepsEachFilesOrderAcrossFramesAndLosesNothingAtShutdown) {
    test::TempDir dir;
    const std::string a = Files::Join(dir.path, "a.jsonl"), b = Files::Join(dir.path, "b.jsonl");
    {
        test::TestEngine t;
        auto& writer = t->AddSystem<LineWriter>(*t);
        for (int i = 0; i < 300; ++i) {
            writer.Append(a, "a" + std::to_string(i));
            if (i % 3 == 0) writer.Append(b, "b" + std::to_string(i));
            if (i % 7 == 0) t->Frame(1.f / 60);  // hands over some, keeps the rest gathering
        }
        writer.WaitAll();
        EXPECT_EQ(writer.PendingCount(), 0u);
        EXPECT_EQ(LinesOf(a).size(), 300u);
        // Queued after the last frame and never waited for: the engine's end writes them.
        writer.Append(b, "last");
    }
    const auto la = LinesOf(a), lb = LinesOf(b);
    ASSERT_EQ(la.size(), 300u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(la[static_cast<std::size_t>(i)], "a" + std::to_string(i));
    ASSERT_EQ(lb.size(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(lb[static_cast<std::size_t>(i)], "b" + std::to_string(i * 3));
    EXPECT_EQ(lb.back(), "last");
}

TEST(LineWriter, RotatesBetweenWholeLinesBelowTheLimit) {
    test::TestEngine t;
    auto& writer = t->AddSystem<LineWriter>(*t, 100);
    const std::string file = Files::Join(t->dataFolder(), "log.jsonl");
    // 40 lines of 30 bytes each (with the newline), in batches of different sizes.
    for (int i = 0; i < 40; ++i) {
        std::string line = "line " + std::to_string(100 + i);
        line.resize(29, '.');
        writer.Append(file, line);
        if (i % 5 == 0) writer.WaitAll();
    }
    writer.WaitAll();
    const auto current = LinesOf(file), previous = LinesOf(file + ".1");
    // Three lines fit below 100 bytes, a fourth would not.
    EXPECT_EQ(Files::ReadAll(file)->size() % 30, 0u);
    EXPECT_LE(Files::ReadAll(file)->size(), 100u);
    ASSERT_EQ(previous.size(), 3u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back().substr(0, 8), "line 139");
    EXPECT_EQ(previous.back().substr(0, 8), "line " + std::to_string(139 - current.size()));
}

TEST(LineWriter, AFileThatCannotBeWrittenIsLoggedByName) {
    test::TestEngine t;
    auto& writer = t->AddSystem<LineWriter>(*t);
    const std::string file = Files::Join(t->dataFolder(), "no/such/folder/log.jsonl");
    writer.Append(file, "x");
    writer.WaitAll();
    t->Frame(1.f / 60);  // the failure comes back through the task queue
    EXPECT_TRUE(t->log().Contains(file)) << "no log line names " << file;
}

TEST(LineWriter, ReplacementsRunInQueuedOrderAndANewerOneTakesAWaitingOnesPlace) {
    test::TestEngine t;
    LineWriter& writer = *LineWriter::Of(*t);
    const std::string a = Files::Join(t->dataFolder(), "a.json"), b = Files::Join(t->dataFolder(), "b.json");
    std::vector<std::string> done;
    auto note = [&](std::string what) { return [&done, what](const std::string&) { done.push_back(what); }; };
    // All three wait for the frame's end together, so the second of `a` finds the first still waiting.
    writer.Replace(a, "a1", note("a1"));
    writer.Replace(b, "b1", note("b1"));
    writer.Replace(a, "a2", note("a2"));
    t->Frame(1.f / 60);
    writer.WaitAll();
    t->Frame(1.f / 60);
    EXPECT_EQ(done, (std::vector<std::string>{"a2", "b1"}));
    EXPECT_EQ(Files::ReadAll(a).value_or(""), "a2");
    EXPECT_EQ(Files::ReadAll(b).value_or(""), "b1");
}

TEST(LineWriter, AReplacementHandedOverAtOnceIsWholeOnDiskWhenWaitedForAndKeepsTheOldAsBackup) {
    test::TestEngine t;
    LineWriter& writer = *LineWriter::Of(*t);
    const std::string file = Files::Join(t->dataFolder(), "record"), backup = file + ".bak";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    const std::string text(1 << 20, 'n');
    writer.ReplaceNow(file, text, backup);
    writer.WaitFor(file);  // no frame: it was not left for the frame's end
    EXPECT_EQ(Files::ReadAll(file).value_or(""), text);
    EXPECT_EQ(Files::ReadAll(backup).value_or(""), "old");
}

TEST(LineWriter, AFailureNoFrameIsLeftToReportIsToldWhenTheEngineCloses) {
    std::string told;
    {
        test::TestEngine t;
        LineWriter::Of(*t)->ReplaceNow(
            Files::Join(t->dataFolder(), "no/such/folder/record"), "x", {},
            [&told](const std::string& error) { told = error.empty() ? "ok" : error; });
    }
    EXPECT_NE(told, "");
    EXPECT_NE(told, "ok");
}

}  // namespace
}  // namespace sh
