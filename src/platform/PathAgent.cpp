/*
 * Moves an object along a list of points, planned on the grid. SearchPath and PathPlanner both end
 * in SetPath, which restarts at the first point; Update then advances `next` as points are
 * reached, and RefreshDesired derives the wanted velocity and the end flag from the new position.
 * Without a grid or a found path the list is empty, which counts as having arrived.
 */
#include "platform/PathAgent.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace sh {

Vector2 PathAgent::position() const {
    return transform().position().xy();
}

float PathAgent::remainingDistance() const {
    if (next >= points.size()) return 0;
    Vector2 at = position();
    float sum = Vector2::Distance(at, points[next]);
    for (std::size_t i = next + 1; i < points.size(); ++i) sum += Vector2::Distance(points[i - 1], points[i]);
    return sum;
}

void PathAgent::SearchPath() {
    auto* grid = engine().GetSystem<GridGraph>();
    if (!grid) {
        log().Warning("path agent of " + gameObject().name + ": the engine has no path grid");
        SetPath(Path{});
        return;
    }
    SetPath(grid->FindPath(position(), destination));
}

void PathAgent::SetPath(const Path& path) {
    if (!path.found || path.points.empty()) {
        points.clear();
        next = 0;
    } else {
        points = path.points;
        next = 0;
    }
    RefreshDesired(position());
}

// Points the agent already stands on are skipped, as they give no direction. The end flag can turn
// true while the desired velocity is still non-zero, because it only needs the rest of the path to
// be within endReachedDistance.
void PathAgent::RefreshDesired(Vector2 from) {
    while (next < points.size() && Vector2::Distance(from, points[next]) <= 1e-6f) ++next;
    if (next >= points.size()) {
        desiredValue = {0, 0};
        reachedEnd = true;
        return;
    }
    desiredValue = (points[next] - from).normalized() * maxSpeed;
    float left = Vector2::Distance(from, points[next]);
    for (std::size_t i = next + 1; i < points.size(); ++i)
        left += Vector2::Distance(points[i - 1], points[i]);
    reachedEnd = left <= endReachedDistance;
}

void PathAgent::Update() {
    const float dt = time().deltaTime();
    Vector3 start3 = transform().position();
    Vector2 at = start3.xy();
    float budget = std::max(0.f, maxSpeed) * dt;
    // Spend the frame's travel along the points, so corners cost no time and the end is never overshot.
    while (budget > 0 && next < points.size()) {
        Vector2 target = points[next];
        float d = Vector2::Distance(at, target);
        // With 1.0 to spend and the next point 0.4 away, the agent takes that corner and spends
        // 0.6 on the next leg.
        if (d <= budget) {
            at = target;
            budget -= d;
            ++next;
        } else {
            at = at + (target - at) * (budget / d);
            budget = 0;
        }
    }
    // The path has no z, so the object's own is kept.
    if (at != start3.xy()) transform().SetPosition({at.x, at.y, start3.z});
    velocityValue = dt > 0 ? (at - start3.xy()) / dt : Vector2{};
    RefreshDesired(at);
}

// The points and `next` stay, so updates after re-enabling resume the same path.
void PathAgent::OnDisable() {
    velocityValue = {0, 0};
    desiredValue = {0, 0};
}

// The returned reference is to `last`, which the next call overwrites.
const Path& PathPlanner::StartPath(Vector2 start, Vector2 end) {
    ++searchCount;
    if (auto* grid = engine().GetSystem<GridGraph>()) {
        last = grid->FindPath(start, end);
    } else {
        log().Warning("path planner of " + gameObject().name + ": the engine has no path grid");
        last = Path{};
        last.error = "no path grid";
    }
    if (auto* agent = gameObject().GetComponent<PathAgent>()) agent->SetPath(last);
    return last;
}

}  // namespace sh
