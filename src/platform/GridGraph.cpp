/*
 * Answers path queries over a grid of square nodes in two stages. Scan asks the physics world
 * which nodes solid colliders cover, then floods the free nodes into numbered areas. FindPath
 * brings both ends onto free nodes, compares their areas, and only then runs A* and turns the
 * parent links into world points. Changing the grid's size or centre lowers the scanned flag, so
 * path queries fail until the next Scan. The search arrays outlive a call and are told apart by a
 * search number instead of being cleared.
 */
#include "platform/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Collider2D.h"
#include "platform/PhysicsWorld.h"

namespace sh {

namespace {
constexpr float kDiagonal = 1.41421356f;

std::string Point(Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.y);
    return buf;
}

// Octile distance in node steps: the exact cost of a free 8-neighbour walk.
float Octile(int dx, int dy) {
    // Counts as many diagonal steps as the shorter side allows and straight ones for the rest: 5
    // by -2 gives 3 + 2 * 1.414, about 5.83. Blocked nodes can only make the real walk longer, so
    // the estimate never exceeds it and A* finds a shortest path.
    dx = std::abs(dx);
    dy = std::abs(dy);
    return static_cast<float>(std::max(dx, dy) - std::min(dx, dy)) +
           kDiagonal * static_cast<float>(std::min(dx, dy));
}
}  // namespace

float Path::Length() const {
    float sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += Vector2::Distance(points[i - 1], points[i]);
    return sum;
}

// The node arrays keep their old size until the next Scan; the lowered flag is what stops
// IsWalkable and FindPath from indexing them with the new dimensions.
void GridGraph::SetGrid(Vector2 center, int width, int depth, float nodeSize) {
    centerValue = center;
    widthValue = width;
    depthValue = depth;
    nodeSizeValue = nodeSize;
    scannedFlag = false;
}

void GridGraph::SetCenter(Vector2 center) {
    centerValue = center;
    scannedFlag = false;
}

bool GridGraph::Contains(Vector2 world) const {
    return NodeIndex(world) >= 0;
}

// Row-major index. With 4 x 2 nodes of size 1 centred on (0, 0) the origin is (-2, -1), so the
// point (0.5, 0.5) lies in column 2, row 1: index 1 * 4 + 2 = 6. The right and top edges count as
// outside.
int GridGraph::NodeIndex(Vector2 world) const {
    if (widthValue <= 0 || depthValue <= 0 || !(nodeSizeValue > 0)) return -1;
    float ox = centerValue.x - widthValue * nodeSizeValue * 0.5f;
    float oy = centerValue.y - depthValue * nodeSizeValue * 0.5f;
    float fx = std::floor((world.x - ox) / nodeSizeValue);
    float fy = std::floor((world.y - oy) / nodeSizeValue);
    // Compared as floats before the cast, since a far-off value would not fit an int; the negated
    // form also turns away NaN.
    if (!(fx >= 0 && fy >= 0 && fx < widthValue && fy < depthValue)) return -1;
    return static_cast<int>(fy) * widthValue + static_cast<int>(fx);
}

bool GridGraph::TakeOntoGrid(Vector2& world) const {
    // For 10 nodes of size 1 around 0, x is clamped to -4.999..4.999, so 5.5 moves by 0.501 and
    // passes a margin of 1. The point is changed only on success.
    const Vector2 half{widthValue * nodeSizeValue * 0.5f, depthValue * nodeSizeValue * 0.5f};
    // Just inside the edge, so that the point falls in the edge node.
    const float inset = nodeSizeValue * 0.001f;
    const Vector2 onto{std::clamp(world.x, centerValue.x - half.x + inset, centerValue.x + half.x - inset),
                       std::clamp(world.y, centerValue.y - half.y + inset, centerValue.y + half.y - inset)};
    if (!(Vector2::Distance(onto, world) <= edgeMargin)) return false;
    world = onto;
    return true;
}

Vector2 GridGraph::NodeCenter(int x, int y) const {
    float ox = centerValue.x - widthValue * nodeSizeValue * 0.5f;
    float oy = centerValue.y - depthValue * nodeSizeValue * 0.5f;
    return {ox + (static_cast<float>(x) + 0.5f) * nodeSizeValue,
            oy + (static_cast<float>(y) + 0.5f) * nodeSizeValue};
}

bool GridGraph::IsWalkable(int x, int y) const {
    if (!scannedFlag || x < 0 || y < 0 || x >= widthValue || y >= depthValue) return false;
    return walkable[static_cast<std::size_t>(y) * widthValue + x] != 0;
}

bool GridGraph::IsWalkable(Vector2 world) const {
    int n = NodeIndex(world);
    return scannedFlag && n >= 0 && walkable[n] != 0;
}

bool GridGraph::Scan() {
    // The negated comparison also refuses a NaN node size.
    if (widthValue <= 0 || depthValue <= 0 || !(nodeSizeValue > 0)) {
        engineRef.log().Warning("path grid: scan before the grid has a size (" + std::to_string(widthValue) +
                                " x " + std::to_string(depthValue) + " nodes of " +
                                std::to_string(nodeSizeValue) + ")");
        return false;
    }
    auto* physics = engineRef.GetSystem<PhysicsWorld>();
    if (!physics) {
        engineRef.log().Warning("path grid: scan without a physics world");
        return false;
    }
    // Widened before multiplying, so a large grid does not overflow an int.
    const std::size_t count = static_cast<std::size_t>(widthValue) * depthValue;
    walkable.assign(count, 1);
    physics->SyncTransforms();
    Vector2 full{widthValue * nodeSizeValue, depthValue * nodeSizeValue};
    std::vector<Collider2D*> obstacles;
    // One query over the whole grid gathers the candidates; each is then tested only against the
    // nodes its bounds touch.
    physics->OverlapBox(centerValue, full, 0, obstacleMask, QueryTriggers::Ignore, obstacles);
    // A probe smaller than the node lets an obstacle reach into the node's rim without blocking
    // it: size 1 and diameter 0.5 test a 0.5 wide box around the centre. The lower clamp keeps the
    // box from shrinking to nothing.
    const float probe = nodeSizeValue * std::clamp(collisionDiameter, 0.01f, 1.f);
    const float ox = centerValue.x - full.x * 0.5f, oy = centerValue.y - full.y * 0.5f;
    for (Collider2D* c : obstacles) {
        Vector2 lo, hi;
        if (!physics->ColliderBounds(*c, lo, hi)) continue;
        // Colliders may stick out of the grid, so the node range is cut to it: an origin of -5 and
        // a bound of -6.2 give -2, which becomes 0.
        int x0 = std::max(0, static_cast<int>(std::floor((lo.x - ox) / nodeSizeValue)));
        int y0 = std::max(0, static_cast<int>(std::floor((lo.y - oy) / nodeSizeValue)));
        int x1 = std::min(widthValue - 1, static_cast<int>(std::floor((hi.x - ox) / nodeSizeValue)));
        int y1 = std::min(depthValue - 1, static_cast<int>(std::floor((hi.y - oy) / nodeSizeValue)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * widthValue + x;
                if (walkable[i] && physics->ColliderOverlapsBox(*c, NodeCenter(x, y), {probe, probe}))
                    walkable[i] = 0;
            }
    }
    // Stamps of 0 mean never visited, because the first search after this takes number 1.
    gCost.assign(count, 0);
    parent.assign(count, -1);
    stamp.assign(count, 0);
    closedStamp.assign(count, 0);
    searchId = 0;
    scannedFlag = true;
    FloodAreas();
    return true;
}

void GridGraph::FloodAreas() {
    // Without corner cutting a diagonal step needs both straight neighbours free, so regions are 4-connected.
    area.assign(walkable.size(), -1);
    std::vector<int> stack;
    int next = 0;
    for (std::size_t s = 0; s < walkable.size(); ++s) {
        if (!walkable[s] || area[s] >= 0) continue;
        stack.push_back(static_cast<int>(s));
        area[s] = next;
        while (!stack.empty()) {
            int n = stack.back();
            stack.pop_back();
            int x = n % widthValue, y = n / widthValue;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                // Checked by column as well as row: at x = 0 the left neighbour's index would
                // otherwise be the last node of the previous row.
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= widthValue || ny[k] >= depthValue) continue;
                int m = ny[k] * widthValue + nx[k];
                if (walkable[m] && area[m] < 0) {
                    // Numbered when pushed rather than when popped, so a node enters the stack
                    // once.
                    area[m] = next;
                    stack.push_back(m);
                }
            }
        }
        ++next;
    }
}

// Searches square rings around `node`, starting at 1 because callers pass a blocked node, and
// measures from `world` rather than from the node's centre. Returns -1 when the grid has no free
// node.
int GridGraph::NearestWalkable(int node, Vector2 world) const {
    int cx = node % widthValue, cy = node / widthValue;
    int best = -1;
    float bestDist = 0;
    int maxRing = std::max(widthValue, depthValue);
    // Lowered once, at the first ring with a free node: found at ring 2, the search still covers
    // rings up to ceil(2.83) + 1 = 4.
    int stopRing = maxRing;
    for (int r = 1; r <= std::min(maxRing, stopRing); ++r) {
        for (int y = cy - r; y <= cy + r; ++y) {
            if (y < 0 || y >= depthValue) continue;
            bool edgeRow = y == cy - r || y == cy + r;
            // The top and bottom rows are walked in full; the rows between jump 2 * r, from the
            // left column straight to the right one.
            for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
                if (x < 0 || x >= widthValue) continue;
                int n = y * widthValue + x;
                if (!walkable[n]) continue;
                float d = (NodeCenter(x, y) - world).sqrMagnitude();
                if (best < 0 || d < bestDist) {
                    best = n;
                    bestDist = d;
                }
            }
        }
        // A farther ring can still hold a closer node, but not past r * sqrt(2) + 1.
        if (best >= 0 && stopRing == maxRing) stopRing = static_cast<int>(std::ceil(r * kDiagonal)) + 1;
    }
    return best;
}

Path GridGraph::Fail(std::string why) {
    engineRef.log().Warning("path grid: " + why);
    Path p;
    p.error = std::move(why);
    return p;
}

Path GridGraph::FindPath(Vector2 start, Vector2 end) {
    if (!scannedFlag)
        return Fail("no path from " + Point(start) + " to " + Point(end) + ": the grid is not scanned");
    // An end a little outside is searched from the grid's edge nearest it, as if it stood on a blocked node.
    Vector2 startOn = start, endOn = end;
    if (!TakeOntoGrid(startOn)) return Fail("no path: the start " + Point(start) + " is outside the grid");
    if (!TakeOntoGrid(endOn)) return Fail("no path: the end " + Point(end) + " is outside the grid");
    int s = NodeIndex(startOn), e = NodeIndex(endOn);
    // Taken before `e` is replaced by a free node below, after which the difference would be lost.
    const bool endBlocked = !walkable[e] || endOn != end;
    // A start off the walkable grid walks onto its nearest free node before going on.
    const bool startOff = !walkable[s] || startOn != start;
    if (!walkable[s]) s = NearestWalkable(s, startOn);
    if (!walkable[e]) e = NearestWalkable(e, endOn);
    if (s < 0 || e < 0)
        return Fail("no path from " + Point(start) + " to " + Point(end) + ": no walkable node");
    // Without this check an unreachable end would make the search visit the start's entire area
    // before giving up.
    if (area[s] != area[e])
        return Fail("no path from " + Point(start) + " to " + Point(end) + ": they are not connected");

    if (++searchId == 0) {  // the stamps wrapped: forget them all
        std::fill(stamp.begin(), stamp.end(), 0);
        std::fill(closedStamp.begin(), closedStamp.end(), 0);
        searchId = 1;
    }
    const int ex = e % widthValue, ey = e / widthValue;
    open.clear();
    stamp[s] = searchId;
    gCost[s] = 0;
    parent[s] = -1;
    open.push_back({Octile(s % widthValue - ex, s / widthValue - ey), s});
    bool reached = false;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end());
        OpenEntry cur = open.back();
        open.pop_back();
        // A node is pushed again when a cheaper way to it turns up, and its older entries stay in
        // the heap. The cheapest comes out first; the rest are dropped here.
        if (closedStamp[cur.node] == searchId) continue;
        closedStamp[cur.node] = searchId;
        if (cur.node == e) {
            reached = true;
            break;
        }
        const int x = cur.node % widthValue, y = cur.node / widthValue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= widthValue || ny >= depthValue) continue;
                int n = ny * widthValue + nx;
                if (!walkable[n] || closedStamp[n] == searchId) continue;
                // A step from (2, 2) to (3, 3) needs both (3, 2) and (2, 3) free.
                if (dx != 0 && dy != 0 && (!walkable[y * widthValue + nx] || !walkable[ny * widthValue + x]))
                    continue;
                float g = gCost[cur.node] + (dx != 0 && dy != 0 ? kDiagonal : 1.f);
                // The stored cost counts only with this search's stamp; otherwise it is left over
                // from an earlier search.
                if (stamp[n] == searchId && g >= gCost[n]) continue;
                stamp[n] = searchId;
                gCost[n] = g;
                parent[n] = cur.node;
                open.push_back({g + Octile(nx - ex, ny - ey), n});
                std::push_heap(open.begin(), open.end());
            }
    }
    if (!reached) return Fail("no path from " + Point(start) + " to " + Point(end));

    Path path;
    path.found = true;
    // Follows the parents from the end back to the start, whose parent of -1 stops the loop, hence
    // the reversal.
    for (int n = e; n >= 0; n = parent[n]) path.points.push_back(NodeCenter(n % widthValue, n / widthValue));
    std::reverse(path.points.begin(), path.points.end());
    // The walk starts where the agent stands and ends on the asked point when that point is walkable.
    if (startOff && Vector2::Distance(start, path.points.front()) > 0)
        path.points.insert(path.points.begin(), start);
    else
        path.points.front() = start;
    // With both ends on one free node only the start is left, so the end is added as a second
    // point. Otherwise the last point is a node centre, and it stays so when the end cannot be
    // stood on.
    if (path.points.size() == 1)
        path.points.push_back(endBlocked ? NodeCenter(ex, ey) : end);
    else if (!endBlocked)
        path.points.back() = end;
    return path;
}

}  // namespace sh
