// The shipped listener and seeker together in a shipped hall: the listener runs a found path to where it
// heard the player, the seeker chases on its own fresh paths. One frame of their logic (each monster's
// depth and facing, its state's tick, its path agent's walk) plus the physics step, against the bare
// physics step plus the same A* queries the two asked for on that frame; the means and their ratio.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "GameBench.h"
#include "MonsterTick.h"
#include "monsters/Figure.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Seek.h"
#include "platform/GridGraph.h"
#include "platform/PathAgent.h"
#include "platform/PhysicsWorld.h"
#include "rooms/Room.h"

namespace sh {
namespace {

struct Runner {
    bench::MonsterTick tick;
    Vector2 start;
    int returns = 0;  // times it came near the player and went back to its start
};

struct ListenAndSeekScene {
    bench::GameBench game{"listen-seek"};
    Room* room = nullptr;
    PhysicsWorld* physics = nullptr;
    GridGraph* grid = nullptr;
    Figure* figure = nullptr;
    SeekMon* seek = nullptr;
    std::vector<Runner> runners;
    Vector2 target;
    bench::PathQueries asked;  // the searches of the last monster frame

    template <class Kind>
    Kind* Make(EMonster kind, Vector2 at) {
        PrefabRef* tpl = game.gp->GetMonsterTemplate(kind);
        GameObject* o = tpl && *tpl ? game.engine->scene().Instantiate(tpl->prefab) : nullptr;
        Kind* m = o ? o->GetComponent<Kind>() : nullptr;
        if (!m) return nullptr;
        m->Init(*room, nullptr);
        m->SetPos(at);
        runners.push_back({bench::MonsterTick(*m), at});
        return m;
    }

    ListenAndSeekScene() {
        game.MakeShippedGame();
        room = game.gp->GetRoom(0);
        physics = game.engine->GetSystem<PhysicsWorld>();
        grid = game.engine->GetSystem<GridGraph>();
        game.gp->RefreshPathGrid();
        for (int i = 0; i < 3; ++i) game.Frame();
        const Vector3 at = room->transform().position();
        target = {at.x + 7, at.y - 3.2f};
        game.gp->player->SetPos(target);
        figure = Make<Figure>(EMonster::RoomMonster_Figure, {at.x - 7, at.y - 4.6f});
        seek = Make<SeekMon>(EMonster::RoomMonster_Seek, {at.x - 7, at.y - 2.6f});
        if (!figure || !seek) return;
        // Past its rise: the seeker is already on the player's heels.
        seek->stateMachine->ChangeState(seek->stateMachine->chaseState.get());
        game.Frame();
    }
    bool ready() const { return figure && seek && runners.size() == 2; }

    // One frame of both monsters' logic, then the physics step. The listener hears the player again
    // whenever it stands; either goes back to its start before it can strike.
    void MonsterFrame() {
        asked.clear();
        MonsterStateMachine& fsm = *figure->stateMachine;
        if (!fsm.Is(fsm.chaseState.get())) figure->heardPlayerStep();
        MonsterStateMachine& ssm = *seek->stateMachine;
        if (!ssm.Is(ssm.chaseState.get())) ssm.ChangeState(ssm.chaseState.get());
        for (Runner& r : runners) r.tick.Run(asked);
        physics->FixedStep(Time::kFixedDeltaTime);
        for (Runner& r : runners)
            if (Vector2::Distance(r.tick.monster->position(), target) < 3) {
                r.tick.monster->SetPos(r.start);
                ++r.returns;
            }
    }
    // The same physics step and the A* queries the monsters asked for, bare.
    void BareFrame() { bench::BareStepAndQueries(*physics, *grid, asked); }
};

void BM_ListenAndSeekFrameRatio(benchmark::State& state) {
    ListenAndSeekScene scene;
    if (!scene.ready()) {
        state.SkipWithError("the shipped listener or seeker did not build");
        return;
    }
    bench::MonsterFrames frames;
    for (auto _ : state) frames.Time(scene);
    frames.Report(state);
    state.counters["listener_runs"] = scene.runners[0].returns;
    state.counters["seeker_runs"] = scene.runners[1].returns;
}
BENCHMARK(BM_ListenAndSeekFrameRatio)->Iterations(6000);

}  // namespace
}  // namespace sh
