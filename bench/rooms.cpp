// Cost of the run's rooms with the shipped level data: building a new run (every trap room and the first
// group), restoring a saved run of 101 rooms, and a frame with three active rooms and the player idle.
// Raw primitives for the ratios: cloning one room template, and a frame of an empty engine.
// Goals: new run < 20 ms, restore < 50 ms, three rooms add < 0.05 ms to a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameBootstrap.h"
#include "core/GamePlay.h"
#include "core/SaveWriter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace {

using namespace sh;

struct Bench {
    std::string dir;
    std::unique_ptr<Engine> engine;
    GamePlay* gp = nullptr;
    Bench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stillhouse-rooms-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        AddGameSystems(*engine);
        std::vector<std::string> errors;
        LoadLevelData(*engine, errors);
    }
    ~Bench() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The shipped game root.
    void MakeShippedGame() {
        GameObject* root = engine->scene().Instantiate(engine->prefabs().Get(kGameRootTemplate));
        gp = root->GetComponent<GamePlay>();
        Frame();
    }
    // A run of 101 rooms from the shipped halls, with the shipped trap rooms.
    void MakeLongGame() {
        GameObject* root = engine->scene().CreateGameObject("GameRoot");
        gp = root->AddComponent<GamePlay>();
        gp->player = engine->scene().CreateGameObject("Player", &root->transform())->AddComponent<Player>();
        const char* halls[] = {"rooms/hall_a1", "rooms/hall_a2", "rooms/hall_b1", "rooms/hall_b3"};
        for (int g = 0; g < 26; ++g) {
            RoomGroup group;
            for (int k = 0; k < (g < 25 ? 4 : 1); ++k)
                group.rooms.push_back({halls[k], engine->prefabs().Get(halls[k])});
            gp->roomGroups.push_back(group);
        }
        for (const char* t : {"traps/cellar_1", "traps/cellar_2"}) {
            RoomGroup trap;
            trap.rooms.push_back({t, engine->prefabs().Get(t)});
            gp->trapRoomGroups.push_back(trap);
        }
        Frame();
    }
    void Frame() { engine->Frame(1.f / 60); }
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
        static_cast<double>(b.gp->instantiatedRooms.size() + b.gp->instantiatedTrapRooms.size());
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
    state.counters["rooms"] = static_cast<double>(b.gp->instantiatedRooms.size());
    state.counters["loaded"] = b.gp->lastLoadFailed ? 0 : 1;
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
