// Cost of the run's rooms with the shipped level data: building a new run (every trap room and the first
// group), restoring a saved run of 101 rooms, and a frame with three active rooms and the player idle.
// Raw primitives for the ratios: cloning one room template, and a frame of an empty engine.
// Goals: new run < 20 ms, restore < 50 ms, three rooms add < 0.05 ms to a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameBench.h"
#include "core/SaveWriter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"

namespace {

using namespace sh;

struct Bench : bench::GameBench {
    Bench() : GameBench("rooms") {}
};

void BM_CloneOneRoom(benchmark::State& state) {
    Bench b;
    Prefab room = b.engine->prefabs().Get("rooms/hall_a1");
    for (auto _ : state) {
        GameObject* made = b.engine->scene().Instantiate(room);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        b.engine->scene().Destroy(made);
        b.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneOneRoom)->Unit(benchmark::kMillisecond);

void BM_NewRun(benchmark::State& state) {
    Bench b;
    b.MakeShippedGame();
    for (auto _ : state) {
        b.gp->Replay();
        state.PauseTiming();
        b.Frame();  // the old run's rooms go
        state.ResumeTiming();
    }
    state.counters["rooms"] =
        static_cast<double>(b.gp->instantiatedRooms().size() + b.gp->instantiatedTrapRooms().size());
}
BENCHMARK(BM_NewRun)->Unit(benchmark::kMillisecond);

void BM_Restore101Rooms(benchmark::State& state) {
    Bench b;
    b.MakeLongGame();
    for (int id = 0; id < 100; ++id) b.gp->CheckNextRoomSpawned(id);
    b.gp->SaveStatus();
    b.engine->GetSystem<SaveWriter>()->WaitAll();
    for (auto _ : state) {
        b.gp->GoHome();
        state.PauseTiming();
        b.Frame();
        state.ResumeTiming();
    }
    state.counters["rooms"] = static_cast<double>(b.gp->instantiatedRooms().size());
    state.counters["loaded"] = b.gp->lastLoadFailed() ? 0 : 1;
}
BENCHMARK(BM_Restore101Rooms)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameThreeRoomsIdle(benchmark::State& state) {
    Bench b;
    b.MakeShippedGame();
    b.gp->LetsGo();
    b.gp->CheckNextRoomSpawned(0);
    b.gp->GoToNextRoom();  // rooms 0, 1 and 2 active
    for (int i = 0; i < 10; ++i) b.Frame();
    for (auto _ : state) b.Frame();
}
BENCHMARK(BM_FrameThreeRoomsIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
