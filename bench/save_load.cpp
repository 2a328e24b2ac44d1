// Cost of saving and loading a full run, against the raw primitive: a bare write + fsync + rename of the same
// bytes. Goals: whole save <= 3x the bare write, load < 2 ms, file < 150 KB, no frame stalled by a save.
// Writes into $STILLHOUSE_BENCH_DIR, else a temporary folder (use a real disk: on tmpfs fsync is free).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "BareWrite.h"
#include "core/BookCaseStatus.h"
#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/LockPartStatus.h"
#include "core/SaveLoadSystem.h"
#include "core/SaveWriter.h"
#include "core/TableStatus.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

using namespace sh;
using Clock = std::chrono::steady_clock;
using bench::BareWrite;

// Converts through a double-based duration, so fractions of a millisecond survive: 250
// microseconds gives 0.25, where a whole-number millisecond count would give 0.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Owns the directory the benchmarks write into and deletes it with its contents on destruction.
// When the variable names a directory, a subfolder is appended first, so the final delete takes
// only that subfolder and leaves the user's own directory alone. An empty variable counts as
// unset.
struct Folder {
    std::string path;
    Folder() {
        if (const char* env = std::getenv("STILLHOUSE_BENCH_DIR"); env && *env) {
            path = std::string(env) + "/stillhouse-bench";
            std::filesystem::create_directories(path);
        } else {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "stillhouse-bench-XXXXXX").string();
            // mkdtemp replaces the X characters in place, so it needs this writable string, and
            // the path is taken from it only after success.
            if (::mkdtemp(pattern.data())) path = pattern;
        }
    }
    ~Folder() {
        // The error_code overload reports failure instead of throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Created on the first call and shared by the benchmarks after that, so they all write to the same
// disk location; removed at program exit.
const std::string& BenchFolder() {
    static Folder folder;
    return folder.path;
}

// Builds one room with 20 furniture slots that cycle through seven cases by f % 7. Slots 6 and 13
// get no status, which leaves 18 real pieces and two null entries.
std::shared_ptr<RoomStatus> MakeRoom(int group, int id) {
    auto room = std::make_shared<RoomStatus>();
    room->groupId = group;
    room->roomId = id;
    for (int f = 0; f < 20; ++f) {
        std::shared_ptr<FurniteStatus> piece;
        switch (f % 7) {
            case 0:
                piece = std::make_shared<DoorStatus>();
                break;
            case 1:
                piece = std::make_shared<BookCaseStatus>();
                break;
            case 2:
                piece = std::make_shared<LockPartStatus>();
                break;
            case 3:
                piece = std::make_shared<TableStatus>();
                break;
            case 4:
                piece = std::make_shared<VisibleItemStatus>();
                break;
            case 5:
                piece = std::make_shared<FurniteStatus>();
                break;
            default:
                break;  // a piece without state
        }
        // The null test matters: slot 6 is a multiple of 3 but has no piece. Coins go into slots
        // 0, 3, 9, 12, 15 and 18.
        if (piece && f % 3 == 0) piece->PutItem(EPickable::Coin);
        // Null pieces are pushed as well, so the list keeps its 20 entries and the encoder has to
        // handle empty slots.
        room->furniteStatuses.push_back(piece);
    }
    for (int m = 0; m < 4; ++m)
        room->monsterStatuses.push_back(
            std::make_shared<MonsterStatus>(EMonster::Spider, EMonsterState::idle));
    for (int b = 0; b < 6; ++b) room->lightBulbStatuses.push_back(std::make_shared<LightBulbStatus>());
    for (int s = 0; s < 2; ++s)
        room->lightSwitcherStatuses.push_back(std::make_shared<LightSwitcherStatus>());
    return room;
}

// Builds the run once and returns the same object from then on, so the benchmarks here work on
// equal data.
const GameStatus& Run() {
    static GameStatus run = [] {
        GameStatus r;
        // Ten rooms to a group: room 37 becomes group 3, id 7, and the last one, 100, becomes
        // group 10, id 0.
        for (int i = 0; i < 101; ++i) r.roomStatuses.push_back(MakeRoom(i / 10, i % 10));
        for (int i = 0; i < 20; ++i) r.trapRoomStatuses.push_back(MakeRoom(99, i));
        return r;
    }();
    return run;
}

// The returned store points at the caller's log and writer, so both must outlive it. With no
// writer the save runs on the calling thread.
RecordStore Store(Log& log, SaveWriter* writer = nullptr) {
    log.SetEcho(false);
    return {BenchFolder(), &log, writer};
}

void BM_Serialise(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = SaveLoadSystem::Encode(Run());
        size = bytes.size();
        // Keeps the compiler from dropping an encoding whose result is otherwise unused.
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_KB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);

void BM_BareWrite(benchmark::State& state) {
    // Encoded before the loop, so the timing covers the file write alone.
    std::string bytes = SaveLoadSystem::Encode(Run());
    std::string path = BenchFolder() + "/bare.voP";
    for (auto _ : state) BareWrite(path, bytes);
}
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    Log log;
    RecordStore store = Store(log);
    for (auto _ : state) SaveLoadSystem::Save(store, Run(), "gamestatus");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    Log log;
    RecordStore store = Store(log);
    // Puts the file in place before timing starts; each iteration then reads this same save.
    SaveLoadSystem::Save(store, Run(), "gamestatus");
    for (auto _ : state) {
        auto r = SaveLoadSystem::Load<GameStatus>(store, "gamestatus");
        if (!r) state.SkipWithError(sh::FormatDataErrors(r.errors).c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// Interleaved so both see the same disk conditions: the bare write, then `save` of the same run; the means
// in ms as `bare_ms` and `name`, and their ratio.
template <class Save>
void TimeAgainstBareWrite(benchmark::State& state, const char* name, Save&& save) {
    const std::string path = BenchFolder() + "/bare.voP";
    // The bare side gets finished bytes, while the save callback starts from the run itself, so
    // the ratio includes everything a save adds to the raw write.
    const std::string bytes = SaveLoadSystem::Encode(Run());
    double bare = 0, ours = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        BareWrite(path, bytes);
        // One reading ends the bare write and starts the save, so no time falls between the two.
        auto t1 = Clock::now();
        save();
        auto t2 = Clock::now();
        bare += Ms(t1 - t0);
        ours += Ms(t2 - t1);
    }
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations());
    state.counters[name] = ours / static_cast<double>(state.iterations());
    // The iteration count cancels out, so totals serve as well as means: 200 ms bare and 500 ms
    // saved over 100 iterations give 2.5.
    state.counters["ratio"] = ours / bare;
}

void BM_SaveToBareWriteRatio(benchmark::State& state) {
    Log log;
    RecordStore store = Store(log);
    TimeAgainstBareWrite(state, "save_ms", [&] { SaveLoadSystem::Save(store, Run(), "gamestatus"); });
}
BENCHMARK(BM_SaveToBareWriteRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

// A save through the background writer until it is on disk (what a load of it waits for): the writer's
// hand-over and wake-up on top of the same save.
void BM_BackgroundSaveArrivalToBareWriteRatio(benchmark::State& state) {
    EngineOptions o;
    o.headless = true;
    o.echoLog = false;
    o.dataDir = BenchFolder();
    Engine engine(o);
    SaveWriter& writer = engine.AddSystem<SaveWriter>(engine);
    RecordStore store{BenchFolder(), &engine.log(), &writer};
    // Must name the same record as the save below, since the wait is made on this path.
    const std::string saved = SaveLoadSystem::PathOf(BenchFolder(), "gamestatus", "");
    TimeAgainstBareWrite(state, "arrival_ms", [&] {
        SaveLoadSystem::Save(store, Run(), "gamestatus");
        // Without this wait only the hand-over to the writer would be timed, not the arrival on
        // disk.
        writer.WaitFor(saved);
    });
}
BENCHMARK(BM_BackgroundSaveArrivalToBareWriteRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

// The frame-thread cost of each of 200 saves, on the calling thread and with the background writer.
void BM_WorstOf200Saves(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    EngineOptions o;
    o.headless = true;
    o.echoLog = false;
    o.dataDir = BenchFolder();
    Engine engine(o);
    // The engine owns the writer, so this pointer is good only while the engine lives. Argument 0
    // leaves it null and each save is written on the calling thread.
    SaveWriter* writer = background ? &engine.AddSystem<SaveWriter>(engine) : nullptr;
    RecordStore store{BenchFolder(), &engine.log(), writer};
    double worst = 0, total = 0;
    int stalled = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            auto t0 = Clock::now();
            SaveLoadSystem::Save(store, Run(), "gamestatus");
            // Read before the engine frame below, so the figures hold the save call alone.
            double ms = Ms(Clock::now() - t0);
            worst = std::max(worst, ms);
            total += ms;
            // The limit is one frame at 60 per second, about 16.67 ms; a save of 16.5 ms is not
            // counted.
            if (ms > 1000.0 / 60) ++stalled;
            engine.Frame(1.f / 60);
        }
        // Drains pending writes after the last save; this wait is in none of the counters.
        if (writer) writer->WaitAll();
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / (200.0 * static_cast<double>(state.iterations()));
    state.counters["frames_over_16ms"] = stalled;
}
BENCHMARK(BM_WorstOf200Saves)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("background")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
