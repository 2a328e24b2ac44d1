#pragma once
// One monster's frame as the scene runs it (its depth and facing, its state's tick, its path agent's walk),
// noting the A* query it asked for on that frame, and the bare frame the monster benchmarks compare with:
// the physics step plus those same queries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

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

}  // namespace sh::bench
