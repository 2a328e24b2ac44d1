// The shipped listener and seeker together in a shipped hall: the listener runs a found path to where it
// heard the player, the seeker chases on its own fresh paths. One frame of their logic (each monster's
// depth and facing, its state's tick, its path agent's walk) plus the physics step, against the bare
// physics step plus the same A* queries the two asked for on that frame. Both are timed alternately in one
// run, on the thread's own CPU clock (a shared machine's other work does not count); the means and their
// ratio are reported.
#include <benchmark/benchmark.h>

#include <time.h>

#include <utility>
#include <vector>

#include "GameBench.h"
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
    Monster* monster = nullptr;
    PathPlanner* planner = nullptr;
    PathAgent* agent = nullptr;
    Vector2 start;
    std::uint64_t searches = 0;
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
    std::vector<std::pair<Vector2, Vector2>> asked;  // the searches of the last monster frame

    template <class Kind>
    Kind* Make(EMonster kind, Vector2 at) {
        PrefabRef* tpl = game.gp->GetMonsterTemplate(kind);
        GameObject* o = tpl && *tpl ? game.engine->scene().Instantiate(tpl->prefab) : nullptr;
        Kind* m = o ? o->GetComponent<Kind>() : nullptr;
        if (!m) return nullptr;
        m->Init(*room, nullptr);
        m->SetPos(at);
        runners.push_back({m, o->GetComponent<PathPlanner>(), o->GetComponent<PathAgent>(), at, 0});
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
        for (Runner& r : runners) {
            r.monster->Update();
            r.monster->stateMachine->Update();
            r.agent->Update();
            if (r.planner->searches() != r.searches) {
                r.searches = r.planner->searches();
                const auto& points = r.planner->lastPath().points;
                if (!points.empty()) asked.emplace_back(points.front(), points.back());
            }
        }
        physics->FixedStep(0.02f);
        for (Runner& r : runners)
            if (Vector2::Distance(r.monster->position(), target) < 3) {
                r.monster->SetPos(r.start);
                ++r.returns;
            }
    }
    // The same physics step and the A* queries the monsters asked for, bare.
    void BareFrame() {
        physics->FixedStep(0.02f);
        for (const auto& [from, to] : asked) benchmark::DoNotOptimize(grid->FindPath(from, to).points.data());
    }
};

// The CPU time this thread has used, in microseconds.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_ListenAndSeekFrameRatio(benchmark::State& state) {
    ListenAndSeekScene scene;
    if (!scene.ready()) {
        state.SkipWithError("the shipped listener or seeker did not build");
        return;
    }
    std::vector<double> ours, bare;
    std::uint64_t searches = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicros();
        scene.MonsterFrame();
        const double t1 = ThreadMicros();
        scene.BareFrame();
        const double t2 = ThreadMicros();
        searches += scene.asked.size();
        ours.push_back(t1 - t0);
        bare.push_back(t2 - t1);
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    };
    // Means, not medians: the frames that ask for a path are the point of the comparison.
    const double mb = mean(bare), mo = mean(ours);
    state.counters["bare_step_and_astar_us"] = mb;
    state.counters["monster_frame_us"] = mo;
    state.counters["ratio"] = mb > 0 ? mo / mb : 0;
    state.counters["listener_runs"] = scene.runners[0].returns;
    state.counters["seeker_runs"] = scene.runners[1].returns;
    state.counters["searches_per_frame"] =
        ours.empty() ? 0 : static_cast<double>(searches) / static_cast<double>(ours.size());
}
BENCHMARK(BM_ListenAndSeekFrameRatio)->Iterations(6000);

}  // namespace
}  // namespace sh
