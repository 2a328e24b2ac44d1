// What a long run costs: a frame with the player standing in the last room (a hundred rooms of records and
// layout behind it) against the same frame in the first room, and the save made on arriving in the last room
// against a bare write + fsync + rename of the same bytes.
// Goals: the frame at room 100 at most 1.1x the frame at room 1; the save within the save benchmark's goals
// (whole save <= 3x the bare write, file < 150 KB, the frame thread not held by the write).
// Writes into $STILLHOUSE_BENCH_DIR, else a temporary folder (use a real disk: on tmpfs fsync is free).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BareWrite.h"
#include "GameBench.h"
#include "core/GameStatus.h"
#include "core/SaveLoadSystem.h"
#include "core/SaveWriter.h"
#include "rooms/Room.h"

namespace {

using namespace sh;
using Clock = std::chrono::steady_clock;
using bench::BareWrite;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The shipped game with a run started and the player walked (by the run's own door calls) into room `id`,
// standing still in the middle of its floor. Returns false when the run has no such room.
bool WalkTo(bench::GameBench& b, int id) {
    b.MakeShippedGame();
    b.gp->Replay();
    for (int f = 0; f < 10; ++f) b.Frame();
    while (b.gp->currentRoomId() < id) {
        b.gp->CheckNextRoomSpawned(b.gp->currentRoomId());
        b.gp->GoToNextRoom();
        for (int f = 0; f < 3; ++f) b.Frame();
    }
    Room* room = b.gp->GetRoom(id);
    if (!room || !b.gp->player) return false;
    const Vector3 o = room->transform().position();
    b.gp->player->SetPos({o.x, o.y - 3.75f});
    for (int f = 0; f < 120; ++f) b.Frame();  // doors settle, lights come up
    return true;
}

// Both runs step in turn so that both see the same machine.
void BM_FrameAtRoom100AgainstRoom1(benchmark::State& state) {
    bench::GameBench first("run-first"), last("run-last");
    if (!WalkTo(first, 1) || !WalkTo(last, 100)) {
        state.SkipWithError("the run has no room 100");
        return;
    }
    double firstMs = 0, lastMs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        first.Frame();
        auto t1 = Clock::now();
        last.Frame();
        auto t2 = Clock::now();
        firstMs += Ms(t1 - t0);
        lastMs += Ms(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["room1_us"] = firstMs * 1000 / n;
    state.counters["room100_us"] = lastMs * 1000 / n;
    state.counters["ratio"] = lastMs / firstMs;
    state.counters["rooms_built"] = static_cast<double>(last.gp->instantiatedRooms().size());
}
BENCHMARK(BM_FrameAtRoom100AgainstRoom1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

std::string Folder(const bench::GameBench& b) {
    if (const char* env = std::getenv("STILLHOUSE_BENCH_DIR"); env && *env) return env;
    return b.folder.path;
}

// The arrival save of room 100 written on the calling thread (the whole cost) against the bare write, and
// what the frame thread pays for the same save with the background writer the game runs with.
void BM_SaveOnArrivalInRoom100(benchmark::State& state) {
    bench::GameBench b("run-save");
    if (!WalkTo(b, 100)) {
        state.SkipWithError("the run has no room 100");
        return;
    }
    const GameStatus& run = *b.gp->gameStatus();
    const std::string bytes = SaveLoadSystem::Encode(run);
    const std::string folder = Folder(b);
    Log quiet;
    quiet.SetEcho(false);
    const RecordStore direct{folder, &quiet, nullptr};
    SaveWriter* writer = b.engine->GetSystem<SaveWriter>();
    double bare = 0, save = 0, frameThread = 0, worstFrameThread = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        BareWrite(folder + "/bare.voP", bytes);
        auto t1 = Clock::now();
        SaveLoadSystem::Save(direct, run, "gamestatus_direct");
        auto t2 = Clock::now();
        b.gp->SaveAtArrival(*b.gp->GetRoom(100));
        auto t3 = Clock::now();
        if (writer) writer->WaitAll();
        bare += Ms(t1 - t0);
        save += Ms(t2 - t1);
        frameThread += Ms(t3 - t2);
        worstFrameThread = std::max(worstFrameThread, Ms(t3 - t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / n;
    state.counters["save_ms"] = save / n;
    state.counters["ratio"] = save / bare;
    state.counters["frame_thread_ms"] = frameThread / n;
    state.counters["worst_frame_thread_ms"] = worstFrameThread;
    state.counters["file_KB"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["rooms_saved"] = static_cast<double>(run.roomStatuses.size());
}
BENCHMARK(BM_SaveOnArrivalInRoom100)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
