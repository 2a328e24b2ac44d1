#pragma once
// One monster's frame as the scene runs it (its depth and facing, its state's tick, its path agent's walk),
// noting the A* query it asked for on that frame; the bare frame the monster benchmarks compare with (the
// physics step plus those same queries); and the loop that times the two frame by frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "FrameRatio.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/GameObject.h"
#include "platform/GridGraph.h"
#include "platform/PathAgent.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"

namespace sh::bench {

using PathQueries = std::vector<std::pair<Vector2, Vector2>>;

struct MonsterTick {
    Monster* monster = nullptr;
    PathPlanner* planner = nullptr;
    PathAgent* agent = nullptr;
    std::uint64_t searches = 0;  // the planner's count after the last frame

    explicit MonsterTick(Monster& m)
        : monster(&m),
          planner(m.gameObject().GetComponent<PathPlanner>()),
          agent(m.gameObject().GetComponent<PathAgent>()),
          searches(planner ? planner->searches() : 0) {}

    void Run(PathQueries& asked) {
        monster->Update();
        monster->stateMachine->Update();
        if (agent) agent->Update();
        if (planner && planner->searches() != searches) {
            searches = planner->searches();
            const auto& points = planner->lastPath().points;
            if (!points.empty()) asked.emplace_back(points.front(), points.back());
        }
    }
};

inline void BareStepAndQueries(PhysicsWorld& physics, GridGraph& grid, const PathQueries& asked) {
    physics.FixedStep(Time::kFixedDeltaTime);
    for (const auto& [from, to] : asked) benchmark::DoNotOptimize(grid.FindPath(from, to).points.data());
}

// A scene's monster frame against its bare frame, and the searches the monster frames asked for. `Scene`
// has `game` (a GameBench), MonsterFrame(), BareFrame() and `asked` (the queries of the last monster frame).
struct MonsterFrames {
    FrameRatio frames;
    std::uint64_t searches = 0;

    template <class Scene>
    void Time(Scene& scene) {
        // Not timed: the engine's clock moves on by a frame, as the frame loop moves it, so the monsters'
        // waits, timers and sequences (a leap's flight) run out as they do in play.
        scene.game.engine->time().BeginFrame(1.f / 60);
        frames.Time([&] { scene.MonsterFrame(); }, [&] { scene.BareFrame(); });
        searches += scene.asked.size();
    }
    double PerFrame(double total) const {
        return frames.ours.empty() ? 0 : total / static_cast<double>(frames.ours.size());
    }
    // Means: the frames that ask for paths are the point of the comparison.
    void Report(benchmark::State& state) const {
        frames.Report(state, "monster_frame_us", "bare_step_and_astar_us", FrameRatio::Summary::Mean);
        state.counters["searches_per_frame"] = PerFrame(static_cast<double>(searches));
    }
};

}  // namespace sh::bench
