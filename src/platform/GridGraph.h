#pragma once
// The walkable grid of the current room and an A* planner over it. Nodes are squares in the x/y plane; a node
// is blocked when a solid collider of the obstacle layers overlaps it (set by Scan). Paths move between the 8
// neighbours of a node and never cut the corner of a blocked node.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/LayerMask.h"
#include "platform/Math.h"

namespace sh {

struct Path {
    // World points from the start to the end: the start itself, node centres (from the nearest walkable
    // node when the start is blocked or outside), then the end (or the centre of the nearest walkable node
    // when the end is blocked or outside).
    std::vector<Vector2> points;
    bool found = false;
    // Why there is no path, for the log.
    std::string error;
    explicit operator bool() const { return found; }
    float Length() const;
};

class GridGraph : public EngineSystem {
public:
    explicit GridGraph(Engine& engine) : engineRef(engine) {}

    // `width` nodes along x and `depth` along y, each `nodeSize` units square, centred on `center`.
    // The grid must be scanned again afterwards.
    void SetGrid(Vector2 center, int width, int depth, float nodeSize);
    // Moves the grid (the next room); it must be scanned again afterwards.
    void SetCenter(Vector2 center);
    Vector2 center() const { return centerValue; }
    int width() const { return widthValue; }
    int depth() const { return depthValue; }
    float nodeSize() const { return nodeSizeValue; }

    // Layers whose solid (non-trigger) colliders block nodes.
    LayerMask obstacleMask = LayerMask::None();
    // Share of a node's square that an obstacle must overlap to block it (1: the whole square).
    float collisionDiameter = 1;

    // Marks the blocked nodes from the physics world as it is now. False (and a log line) when the grid has
    // no size yet or the engine has no physics world.
    bool Scan();
    bool scanned() const { return scannedFlag; }

    bool Contains(Vector2 world) const;
    // False outside the grid and before a scan.
    bool IsWalkable(Vector2 world) const;
    bool IsWalkable(int x, int y) const;
    Vector2 NodeCenter(int x, int y) const;

    // How far outside the grid an end may lie and still be taken onto it (world units): a body standing in
    // a doorway or just past the floor's edge. Farther out - another room - there is no path.
    float edgeMargin = 1;

    // A* from `start` to `end`. Ends on blocked nodes, and ends outside the grid by at most `edgeMargin`,
    // move to the nearest walkable node. No path (and a log line) when either point lies farther outside,
    // the grid is not scanned, or the two cannot reach each other.
    Path FindPath(Vector2 start, Vector2 end);

private:
    struct OpenEntry {
        float f;
        int node;
        bool operator<(const OpenEntry& o) const { return f > o.f; }  // min-heap through std::push_heap
    };
    int NodeIndex(Vector2 world) const;  // -1 outside
    // The point moved onto the grid's area when it lies outside by at most `edgeMargin`; false farther out.
    bool TakeOntoGrid(Vector2& world) const;
    int NearestWalkable(int node, Vector2 world) const;
    void FloodAreas();
    Path Fail(std::string why);

    Engine& engineRef;
    Vector2 centerValue{0, 0};
    int widthValue = 0, depthValue = 0;
    float nodeSizeValue = 0;
    bool scannedFlag = false;
    std::vector<std::uint8_t> walkable;
    std::vector<int> area;  // connected region of each walkable node, -1 for blocked
    // Search state kept between searches: a node's values are valid when its stamp is the current search's.
    std::vector<float> gCost;
    std::vector<int> parent;
    std::vector<std::uint32_t> stamp;
    std::vector<std::uint32_t> closedStamp;
    std::vector<OpenEntry> open;
    std::uint32_t searchId = 0;
};

}  // namespace sh
