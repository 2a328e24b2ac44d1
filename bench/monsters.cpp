// A monster chasing the player across a shipped hall on the room's path grid: one frame of its logic (the
// monster's depth and facing, its state's tick with a new path every half second, the path agent's walk)
// plus the physics step, against the bare physics step plus the same A* queries the chase asked for on that
// frame; the means and their ratio.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "GameBench.h"
#include "MonsterTick.h"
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
    PathAgent* agent = nullptr;
    PhysicsWorld* physics = nullptr;
    GridGraph* grid = nullptr;
    Vector2 start, target;
    std::optional<bench::MonsterTick> tick;  // made once the chaser stands in the room
    bench::PathQueries asked;  // the searches of the last monster frame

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
        o->AddComponent<MonsterStateMachine>();
        chaser = o->AddComponent<BenchChaser>();
        chaser->monsterData.moveSpeed = 3;
        chaser->Init(*room, nullptr);
        chaser->SetPos(start);
        game.Frame();
        tick.emplace(*chaser);
    }
    // One frame of the chaser's logic, then the physics step; back to the start once it has arrived.
    void MonsterFrame() {
        asked.clear();
        tick->Run(asked);
        physics->FixedStep(Time::kFixedDeltaTime);
        if (Vector2::Distance(chaser->position(), target) < 0.3f) chaser->SetPos(start);
    }
    // The same physics step and the A* queries the chase asked for, bare.
    void BareFrame() { bench::BareStepAndQueries(*physics, *grid, asked); }
};

void BM_ChaseFrameRatio(benchmark::State& state) {
    ChaseScene scene;
    bench::MonsterFrames frames;
    for (auto _ : state) frames.Time(scene);
    frames.Report(state);
    state.counters["path_points"] = static_cast<double>(scene.agent->path().size());
}
BENCHMARK(BM_ChaseFrameRatio)->Iterations(6000);

}  // namespace
}  // namespace sh
