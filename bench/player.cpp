// Cost of the player: one frame's player work (walk, clamp, resize, scan) in a room with 30 usable pieces,
// a whole frame of that room with the player walking, and the work of arriving in the next room of a
// 101-room run (moving the active window, the room entry, the save). Raw primitive for the ratios: a frame
// of an empty engine. Goals: the player's frame work < 0.05 ms; the arrival < 4 ms at its longest.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"

namespace {

using namespace sh;

struct Bench : bench::GameBench {
    Bench() : GameBench("player") {}
    // The shipped game, play pressed, with room 0 holding 30 usable pieces.
    Player* ShippedRoomWith30Pieces() {
        GameObject* root = engine->scene().Instantiate(engine->prefabs().Get(kGameRootTemplate));
        gp = root->GetComponent<GamePlay>();
        Frame();
        gp->LetsGo();
        Room* room = gp->GetRoom(0);
        Prefab table = engine->prefabs().Get("pieces/table");
        int have = 0;
        for (auto& f : room->furnitureItems) have += f && f->CanInteract();
        for (int i = have; i < 30; ++i) {
            GameObject* t = engine->scene().Instantiate(table, &room->transform());
            t->transform().SetLocalPosition({-8.f + 16.f * static_cast<float>(i) / 30.f, -2.2f, 0});
            if (Furniture* f = t->GetComponent<Furniture>()) room->furnitureItems.push_back(f);
        }
        Frame();
        for (auto& f : room->furnitureItems)
            if (f) f->AutoScale(*room);
        return gp->player.get();
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The player's own work in a frame: the move input, then the physics step with the scan.
void BM_PlayerWalkAndScan30(benchmark::State& state) {
    Bench b;
    Player* p = b.ShippedRoomWith30Pieces();
    int frame = 0;
    for (auto _ : state) {
        p->Move({(frame++ / 120) % 2 ? -1.f : 1.f, 0.2f});
        p->CheckMove();
    }
    int usable = 0;
    for (auto& f : p->currentRoom()->furnitureItems) usable += f && f->CanInteract();
    state.counters["usable"] = usable;
}
BENCHMARK(BM_PlayerWalkAndScan30)->Unit(benchmark::kMicrosecond);

void BM_FrameRoomPlayerWalking(benchmark::State& state) {
    Bench b;
    Player* p = b.ShippedRoomWith30Pieces();
    int frame = 0;
    for (auto _ : state) {
        p->Move({(frame++ / 120) % 2 ? -1.f : 1.f, 0.2f});
        b.Frame();
    }
}
BENCHMARK(BM_FrameRoomPlayerWalking)->Unit(benchmark::kMicrosecond);

// Arriving in the next room of a 101-room run: the window moves, the room receives the player, the run is
// saved (serialised and handed to the writer). The longest of the arrivals is reported as max_ms.
void BM_ArrivalIn101RoomRun(benchmark::State& state) {
    Bench b;
    b.MakeLongGame();
    for (int id = 0; id < 100; ++id) b.gp->CheckNextRoomSpawned(id);
    b.gp->LetsGo();
    b.Frame();
    double longest = 0;
    for (auto _ : state) {
        if (b.gp->currentRoomId() + 1 >= static_cast<int>(b.gp->instantiatedRooms().size())) {
            state.PauseTiming();
            while (b.gp->currentRoomId() > 0) b.gp->GoToPrevRoom(false);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        b.gp->GoToNextRoom();
        b.gp->SaveStatus();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        b.Frame();
        b.engine->GetSystem<SaveWriter>()->WaitAll();
        state.ResumeTiming();
    }
    state.counters["rooms"] = static_cast<double>(b.gp->instantiatedRooms().size());
    state.counters["max_ms"] = longest;
}
BENCHMARK(BM_ArrivalIn101RoomRun)->Unit(benchmark::kMillisecond);

}  // namespace
