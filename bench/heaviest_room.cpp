// The heaviest room the game builds: the shipped hall whose table lets spiders out, its spiders released by
// the table itself, chasing and leaping at the player, and the ceiling monster made by the room as the level
// data makes it, chasing too, while the player walks to and fro. One frame of the monsters' logic (each
// one's depth and facing, its state's tick, its path agent's walk, the leaps' sequences) plus the physics
// step, against the bare physics step plus the same A* queries the monsters asked for on that frame; the
// means and their ratio.
//
// The spiders bite and are gone, and the ceiling monster knocks down whom it reaches: between frames (not
// timed) a bitten spider's place is taken by a new one out of the table, the player is healed, and the
// ceiling monster is sent back to its start before it is within reach, so that every frame is a chase.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "GameBench.h"
#include "MonsterTick.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Spider.h"
#include "monsters/Yogi.h"
#include "platform/GridGraph.h"
#include "platform/PathAgent.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "rooms/Table.h"

namespace sh {
namespace {

constexpr const char* kHall = "rooms/hall_a3";  // its table holds spiders

struct HeaviestRoomScene {
    bench::GameBench game{"heaviest-room"};
    Room* room = nullptr;
    Table* table = nullptr;
    Player* player = nullptr;
    YogaMaster* yogi = nullptr;
    PhysicsWorld* physics = nullptr;
    GridGraph* grid = nullptr;
    int spiders = 0;  // kept out at once
    Vector2 origin, yogiStart;
    float walk = 1;  // the player's direction along the floor
    std::vector<bench::MonsterTick> runners;
    bench::PathQueries asked;  // the searches of the last monster frame
    int shippedSpiders = 0, released = 0, yogiReturns = 0;

    explicit HeaviestRoomScene(int spiderCount) : spiders(spiderCount) {
        game.MakeShippedGame(kHall);
        room = game.gp->GetRoom(0);
        player = game.gp->player.get();
        physics = game.engine->GetSystem<PhysicsWorld>();
        grid = game.engine->GetSystem<GridGraph>();
        if (!room || !player) return;
        for (Table* t : room->gameObject().GetComponentsInChildren<Table>())
            if (t->spidersInside() > 0 && !t->pullers.empty()) table = t;
        if (!table) return;
        shippedSpiders = table->spidersInside();
        game.gp->RefreshPathGrid();
        for (int i = 0; i < 3; ++i) game.Frame();
        const Vector3 at = room->transform().position();
        origin = {at.x, at.y};
        player->SetPos(origin + Vector2{4, -3.2f});
        room->def.roomMonsterType = EMonster::RoomMonster_Yogi;
        room->CreateRoomMonster();
        Release(spiders);
        // The drop and the spiders' still moment, played as the game plays them.
        for (int i = 0; i < 180 && !YogiChasing(); ++i) {
            game.Frame();
            player->Heal(player->def.maxHealth);
        }
        yogi = game.engine->scene().FindObjectOfType<YogaMaster>();
        if (!yogi) return;
        yogiStart = origin + Vector2{-7, -4};
        Between();
    }
    bool ready() const { return table && yogi && YogiChasing(); }
    bool YogiChasing() const {
        YogaMaster* y = yogi ? yogi : game.engine->scene().FindObjectOfType<YogaMaster>();
        return y && y->stateMachine->Is(y->stateMachine->chaseState.get());
    }

    void Release(int count) {
        if (count <= 0) return;
        // The table laid out again with `count` spiders inside and given a new record, one that never let
        // them out, so that its drawer lets them out once more.
        table->def.spidersInside = count;
        table->Import(std::make_shared<TableStatus>());
        table->ReleaseSpider(*table->pullers.front());
        released += count;
    }
    std::vector<Spider*> Spiders() const {
        std::vector<Spider*> out;
        for (Spider* s : game.engine->scene().FindObjectsOfType<Spider>())
            if (s->gameObject().activeInHierarchy()) out.push_back(s);
        return out;
    }

    // Not timed: bitten spiders replaced, the player healed and walking, the ceiling monster kept chasing
    // out of reach, and the monsters' search counts noted.
    void Between() {
        game.engine->scene().FlushDestroys();
        std::vector<Spider*> out = Spiders();
        if (static_cast<int>(out.size()) < spiders) {
            Release(spiders - static_cast<int>(out.size()));
            out = Spiders();
        }
        player->Heal(player->def.maxHealth);
        const float x = player->position().x - origin.x;
        if (x > 7) walk = -1;
        if (x < 1) walk = 1;
        player->Move({walk, 0});
        player->CheckMove();
        MonsterStateMachine& ym = *yogi->stateMachine;
        if (Vector2::Distance(yogi->position(), player->position()) < yogi->monsterData.attackDist + 1) {
            yogi->SetPos(yogiStart);
            ++yogiReturns;
        }
        if (!ym.Is(ym.chaseState.get())) ym.ChangeState(ym.chaseState.get());
        runners.clear();
        for (Spider* m : out) runners.emplace_back(*m);
        runners.emplace_back(*yogi);
    }

    // One frame of the monsters' logic, then the physics step.
    void MonsterFrame() {
        asked.clear();
        for (bench::MonsterTick& r : runners) r.Run(asked);
        yogi->LateUpdate();
        // The leaps run as sequences.
        game.engine->sequences().Tick();
        physics->FixedStep(Time::kFixedDeltaTime);
    }
    // The same physics step and the A* queries the monsters asked for, bare.
    void BareFrame() { bench::BareStepAndQueries(*physics, *grid, asked); }
    int Leaping() const {
        int n = 0;
        for (const bench::MonsterTick& r : runners)
            if (r.monster != yogi && r.monster->stateMachine->Is(r.monster->stateMachine->attackState.get()))
                ++n;
        return n;
    }
};

void BM_HeaviestRoomFrameRatio(benchmark::State& state) {
    HeaviestRoomScene scene(static_cast<int>(state.range(0)));
    if (!scene.ready()) {
        state.SkipWithError("the shipped hall, its spiders' table or the ceiling monster did not build");
        return;
    }
    bench::MonsterFrames frames;
    int leaping = 0;
    for (auto _ : state) {
        frames.Time(scene);
        leaping += scene.Leaping();
        scene.Between();
    }
    frames.Report(state);
    state.counters["spiders_leaping_per_frame"] = frames.PerFrame(leaping);
    state.counters["spiders_released"] = scene.released;
    state.counters["table_spiders_shipped"] = scene.shippedSpiders;
    state.counters["ceiling_returns"] = scene.yogiReturns;
}
// The table's own count, and twice as many spiders out at once.
BENCHMARK(BM_HeaviestRoomFrameRatio)->Arg(2)->Arg(4)->Iterations(6000);

}  // namespace
}  // namespace sh
