#pragma once
// Walks its object along the last path it was given, at up to `maxSpeed`, each frame, stopping exactly on the
// path's last point. Pausing it (disabling the component) leaves the object where it is.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GridGraph.h"
#include "platform/Math.h"

namespace sh {

class PathAgent : public Component {
public:
    // Units per second.
    float maxSpeed = 1;
    // Within this distance of the last point (along the path) the end counts as reached.
    float endReachedDistance = 0.05f;

    Vector2 position() const;
    // How the object moved during the last frame, in units per second.
    Vector2 velocity() const { return velocityValue; }
    // Toward the next point of the path at `maxSpeed`; zero without a path or at its end.
    Vector2 desiredVelocity() const { return desiredValue; }
    // True at the end of the path, and when there is no path to walk (a failed search included).
    bool reachedEndOfPath() const { return reachedEnd; }
    bool hasPath() const { return !points.empty(); }
    const std::vector<Vector2>& path() const { return points; }
    // Distance left along the path.
    float remainingDistance() const;

    // Where SearchPath plans to.
    Vector2 destination{0, 0};
    void SetDestination(Vector2 target) { destination = target; }
    // Plans from the current position to `destination` on the engine's grid and follows the result.
    void SearchPath();
    // Follows `path` from its first point; a path that was not found stops the agent.
    void SetPath(const Path& path);

    void Update() override;
    void OnDisable() override;

private:
    void RefreshDesired(Vector2 from);

    std::vector<Vector2> points;
    std::size_t next = 0;
    Vector2 velocityValue{0, 0};
    Vector2 desiredValue{0, 0};
    bool reachedEnd = true;
};

// Asks the engine's grid for paths and hands each result to the PathAgent on the same object, if any.
class PathPlanner : public Component {
public:
    const Path& StartPath(Vector2 start, Vector2 end);
    const Path& lastPath() const { return last; }
    // Searches asked for so far: what a frame cost in A* queries, for the benchmarks.
    std::uint64_t searches() const { return searchCount; }

private:
    Path last;
    std::uint64_t searchCount = 0;
};

}  // namespace sh
