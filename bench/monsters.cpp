// A monster chasing the player across a shipped hall on the room's path grid: one frame of its logic (the
// monster's depth and facing, its state's tick with a new path every half second, the path agent's walk)
// plus the physics step, against the bare physics step plus the bare A* queries the chase makes. Both are
// timed alternately in one run; the medians and their ratio are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameBench.h"
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/Collider2D.h"
#include "platform/GridGraph.h"
#include "platform/PathAgent.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "rooms/Room.h"

namespace sh {
namespace {

constexpr int kFramesPerPath = 30;  // a chasing kind asks for a new path every 0.5 s

// The chase as a kind writes it: walk on the last path, ask for a new one every half second.
class ChaseState_Bench : public MonState {
public:
    using MonState::MonState;
    int frames = 0;

protected:
    StateSetup Setup() const override { return {&MonsterData::runAnim, true, StateSetup::Body::Show}; }
    void Step() override {
        if (frames++ % kFramesPerPath == 0) monster.RefreshChasePath(nullptr, 1);
    }
};

class BenchChaser : public Monster {
public:
    std::unique_ptr<MonState> GetAppearState(Player* p) override {
        return std::make_unique<ChaseState_Bench>(*stateMachine, *this, p);
    }
};

struct ChaseScene {
    bench::GameBench game{"monsters"};
    Room* room = nullptr;
    BenchChaser* chaser = nullptr;
    MonsterStateMachine* machine = nullptr;
    PathAgent* agent = nullptr;
    PhysicsWorld* physics = nullptr;
    GridGraph* grid = nullptr;
    Vector2 start, target;
    int frame = 0;

    ChaseScene() {
        game.MakeShippedGame();
        room = game.gp->GetRoom(0);
        physics = game.engine->GetSystem<PhysicsWorld>();
        grid = game.engine->GetSystem<GridGraph>();
        game.gp->RefreshPathGrid();
        for (int i = 0; i < 3; ++i) game.Frame();
        const Vector3 at = room->transform().position();
        start = {at.x - 7, at.y - 4.2f};
        target = {at.x + 7, at.y - 3.2f};
        game.gp->player->SetPos(target);
        GameObject* o = game.engine->scene().CreateGameObject("Chaser", &room->transform());
        o->layer = game.engine->GetSystem<PhysicsWorld>()->NameToLayer("Monster");
        game.engine->scene().CreateGameObject("Gfx", &o->transform());
        o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
        o->AddComponent<BoxCollider2D>()->size = {0.6f, 0.4f};
        o->AddComponent<PathPlanner>();
        agent = o->AddComponent<PathAgent>();
        machine = o->AddComponent<MonsterStateMachine>();
        chaser = o->AddComponent<BenchChaser>();
        chaser->monsterData.moveSpeed = 3;
        chaser->Init(*room, nullptr);
        chaser->SetPos(start);
        game.Frame();
    }
    // One frame of the chaser's logic, then the physics step; back to the start once it has arrived.
    void MonsterFrame() {
        chaser->Update();
        machine->Update();
        agent->Update();
        physics->FixedStep(0.02f);
        if (Vector2::Distance(chaser->position(), target) < 0.3f) chaser->SetPos(start);
    }
    // The same physics step and the A* query the chase asks for on its frames, bare.
    void BareFrame() {
        physics->FixedStep(0.02f);
        if (frame++ % kFramesPerPath == 0)
            benchmark::DoNotOptimize(grid->FindPath(start, target).points.data());
    }
};

void BM_ChaseFrameRatio(benchmark::State& state) {
    ChaseScene scene;
    std::vector<double> ours, bare;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.BareFrame();
        auto t1 = Clock::now();
        scene.MonsterFrame();
        auto t2 = Clock::now();
        bare.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    };
    // Means, not medians: the path request that comes every 30th frame is the point of the comparison.
    const double mb = mean(bare), mo = mean(ours);
    state.counters["bare_step_and_astar_us"] = mb;
    state.counters["monster_frame_us"] = mo;
    state.counters["ratio"] = mb > 0 ? mo / mb : 0;
    state.counters["path_points"] = static_cast<double>(scene.agent->path().size());
}
BENCHMARK(BM_ChaseFrameRatio)->Iterations(6000);

}  // namespace
}  // namespace sh
