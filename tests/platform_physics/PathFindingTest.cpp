// Path finding on a scanned grid: around a wall, to the nearest free node (from a blocked end or one just
// outside the grid), no path, and an agent walking it.
#include <optional>

#include "platform/GridGraph.h"
#include "platform/PathAgent.h"
#include "platform_physics/PhysicsTestWorld.h"

namespace sh::testing {
namespace {

// A 10 x 10 grid of unit nodes centred on (0, 0): nodes cover -5..5, node (x, y) has centre (x - 4.5, y
// - 4.5).
class PathFindingTest : public PhysicsTest {
protected:
    void SetUp() override {
        grid = &engine->AddSystem<GridGraph>(*engine);
        grid->obstacleMask = physics->GetMask({"Obstacle", "Wall"});
        grid->SetGrid({0, 0}, 10, 10, 1);
    }
    // Every point of the path is on a walkable node, and no step cuts a blocked corner.
    void ExpectWalkable(const Path& path) {
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            EXPECT_TRUE(grid->IsWalkable(path.points[i])) << "point " << i;
            if (i == 0) continue;
            Vector2 a = path.points[i - 1], b = path.points[i];
            EXPECT_TRUE(grid->IsWalkable(Vector2{a.x, b.y}) && grid->IsWalkable(Vector2{b.x, a.y}))
                << "step " << i;
        }
    }
    GridGraph* grid = nullptr;
};

TEST_F(PathFindingTest, PathGoesAroundAWall) {
    Box("wall", {0.5f, -1}, {1, 8}, "Wall");  // the node column x 0..1, rows y -5..3: open only above y 3
    Box("rug", {-2.5f, 3.5f}, {1, 1}, "Furniture");              // not an obstacle layer
    Box("door area", {-2.5f, -2.5f}, {1, 1}, "Obstacle", true);  // triggers never block
    ASSERT_TRUE(grid->Scan());
    EXPECT_FALSE(grid->IsWalkable(Vector2{0.5f, 0}));
    EXPECT_FALSE(grid->IsWalkable(Vector2{0.5f, 2.5f}));
    EXPECT_TRUE(grid->IsWalkable(Vector2{0.5f, 3.5f})) << "a node that only touches the wall's top is free";
    EXPECT_TRUE(grid->IsWalkable(Vector2{-0.5f, 0})) << "a node that only touches the wall's face is free";
    EXPECT_TRUE(grid->IsWalkable(Vector2{-2.5f, 3.5f}));
    EXPECT_TRUE(grid->IsWalkable(Vector2{-2.5f, -2.5f}));

    Path path = grid->FindPath({-2.4f, -2.5f}, {3.4f, -2.5f});
    ASSERT_TRUE(path) << path.error;
    EXPECT_EQ(path.points.front(), (Vector2{-2.4f, -2.5f}));
    EXPECT_EQ(path.points.back(), (Vector2{3.4f, -2.5f}));
    ExpectWalkable(path);
    float top = -10;
    for (Vector2 p : path.points) top = std::max(top, p.y);
    EXPECT_NEAR(top, 3.5f, 1e-4) << "goes over the wall's top through the gap";
    // The shortest walk without cutting the wall's corners: up 6 and over 2 (4 + 2 diagonals), across 2,
    // and the same down again.
    EXPECT_NEAR(path.Length(), 2 * (4 + 2 * 1.41421f) + 2, 0.25f);
}

TEST_F(PathFindingTest, NoCornerCutting) {
    // Two blocks touching at a corner: the diagonal between them is closed.
    Box("a", {-0.5f, 0.5f}, {1, 1}, "Wall");  // node (4, 5)
    Box("b", {0.5f, -0.5f}, {1, 1}, "Wall");  // node (5, 4)
    ASSERT_TRUE(grid->Scan());
    Path path = grid->FindPath({-0.5f, -0.5f}, {0.5f, 0.5f});
    ASSERT_TRUE(path) << path.error;
    ExpectWalkable(path);
    EXPECT_GT(path.points.size(), 2u);
}

TEST_F(PathFindingTest, BlockedEndMovesToTheNearestWalkableNode) {
    Box("pillar", {3, 0.5f}, {2, 1}, "Obstacle");  // nodes x 2..4 on the row y 0..1
    ASSERT_TRUE(grid->Scan());
    Path path = grid->FindPath({-3.5f, 0.5f}, {2.2f, 0.6f});
    ASSERT_TRUE(path) << path.error;
    EXPECT_EQ(path.points.back(), (Vector2{1.5f, 0.5f})) << "the free node nearest the asked end";
    // A blocked start walks out of the obstacle first.
    path = grid->FindPath({3.2f, 0.5f}, {-3.5f, 0.5f});
    ASSERT_TRUE(path) << path.error;
    EXPECT_EQ(path.points.front(), (Vector2{3.2f, 0.5f}));
    EXPECT_TRUE(grid->IsWalkable(path.points[1]));
}

TEST_F(PathFindingTest, NoPathIsAClearResult) {
    // A closed box of walls around the end.
    Box("top", {3, 3}, {4, 1}, "Wall");
    Box("bottom", {3, -1}, {4, 1}, "Wall");
    Box("left", {1.5f, 1}, {1, 3}, "Wall");
    Box("right", {4.5f, 1}, {1, 3}, "Wall");
    ASSERT_TRUE(grid->Scan());
    Path path = grid->FindPath({-4, -4}, {3, 1});
    EXPECT_FALSE(path);
    EXPECT_TRUE(path.points.empty());
    EXPECT_NE(path.error.find("not connected"), std::string::npos) << path.error;
    EXPECT_TRUE(engine->log().Contains("path grid: no path from (-4.00, -4.00) to (3.00, 1.00)"));
}

TEST_F(PathFindingTest, EndsJustOutsideTheGridMoveOntoTheNearestWalkableNode) {
    // The left column is blocked on the rows y -5..0; the top row is free.
    Box("left wall", {-4.5f, -2.5f}, {1, 5}, "Wall");
    ASSERT_TRUE(grid->Scan());
    struct Case {
        const char* what;
        Vector2 start, end;
        std::optional<Vector2> next;  // the point walked to first, when it is one way only
        Vector2 last;                 // where the path ends
    };
    const Case cases[] = {
        {"a start past the left edge, beside a free node", {-5.6f, 2.5f}, {3.5f, 2.5f}, {{-4.5f, 2.5f}},
         {3.5f, 2.5f}},
        {"a start past the left edge, beside the blocked column", {-5.4f, -2.5f}, {3.5f, -2.5f},
         {{-3.5f, -2.5f}}, {3.5f, -2.5f}},
        {"an end above the top edge", {0.5f, 0.5f}, {0.5f, 5.8f}, {{0.5f, 1.5f}}, {0.5f, 4.5f}},
        {"an end past the corner, the corner node blocked", {2.5f, 0.5f}, {-5.5f, -5.5f}, {},
         {-3.5f, -4.5f}},
        {"both ends outside on either side", {-5.8f, 3.5f}, {5.8f, 3.5f}, {{-4.5f, 3.5f}}, {4.5f, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Path path = grid->FindPath(c.start, c.end);
        ASSERT_TRUE(path) << path.error;
        ASSERT_GE(path.points.size(), 2u);
        EXPECT_EQ(path.points.front(), c.start) << "the walk starts where the body stands";
        if (c.next) {
            EXPECT_EQ(path.points[1], *c.next) << "a start outside walks onto its nearest free node";
        }
        EXPECT_EQ(path.points.back(), c.last);
        EXPECT_TRUE(grid->IsWalkable(path.points.back()));
        for (std::size_t i = 1; i < path.points.size(); ++i)
            EXPECT_TRUE(grid->IsWalkable(path.points[i])) << "point " << i;
    }
}

TEST_F(PathFindingTest, RequestsTheGridCannotServeFailWithALogLine) {
    struct Case {
        const char* what;
        std::function<Path()> ask;
        const char* log;
    };
    GridGraph unsized(*engine);
    EXPECT_FALSE(unsized.Scan());
    EXPECT_TRUE(engine->log().Contains("path grid: scan before the grid has a size"));
    EXPECT_FALSE(grid->FindPath({0, 0}, {1, 1})) << "not scanned yet";
    EXPECT_TRUE(engine->log().Contains("the grid is not scanned"));
    ASSERT_TRUE(grid->Scan());
    // Farther outside than the edge margin: a point in another room.
    EXPECT_FALSE(grid->FindPath({-7, 0}, {1, 1}));
    EXPECT_TRUE(engine->log().Contains("the start (-7.00, 0.00) is outside the grid"));
    EXPECT_FALSE(grid->FindPath({0, 0}, {1, 6.01f}));
    EXPECT_TRUE(engine->log().Contains("the end (1.00, 6.01) is outside the grid"));
    grid->SetCenter({20, 0});
    EXPECT_FALSE(grid->FindPath({20, 0}, {21, 0})) << "moved: must be scanned again";
    ASSERT_TRUE(grid->Scan());
    EXPECT_TRUE(grid->FindPath({20, 0}, {21, 0}));
}

TEST_F(PathFindingTest, AgentArrivesAtItsMaxSpeedWithoutOvershooting) {
    Box("wall", {0.5f, -1}, {1, 8}, "Wall");
    ASSERT_TRUE(grid->Scan());
    GameObject* monster = engine->scene().CreateGameObject("monster");
    monster->transform().SetPosition(Vector3{-3, -3, 0.25f});
    auto* agent = monster->AddComponent<PathAgent>();
    monster->AddComponent<PathPlanner>();
    agent->maxSpeed = 4;
    const Path& path = monster->GetComponent<PathPlanner>()->StartPath({-3, -3}, {3, -3});
    ASSERT_TRUE(path);
    EXPECT_FALSE(agent->reachedEndOfPath());
    EXPECT_NEAR(agent->desiredVelocity().magnitude(), 4, 1e-4);

    const float frame = 1.f / 60;
    const float length = path.Length();
    Vector2 last = agent->position();
    int frames = 0;
    float travelled = 0;
    while (!agent->reachedEndOfPath() && frames < 1000) {
        engine->Frame(frame);
        ++frames;
        Vector2 now = agent->position();
        float step = Vector2::Distance(last, now);
        EXPECT_LE(step, 4 * frame + 1e-4f) << "frame " << frames;
        EXPECT_LE(agent->velocity().magnitude(), 4 + 1e-3f);
        travelled += step;
        last = now;
    }
    ASSERT_TRUE(agent->reachedEndOfPath());
    // Full speed all the way: the walk takes the path's length over the speed, to within a frame.
    EXPECT_NEAR(static_cast<float>(frames) * frame, length / 4, frame + 0.05f / 4);
    for (int i = 0; i < 10; ++i) engine->Frame(frame);
    EXPECT_NEAR(agent->position().x, 3, 1e-4);
    EXPECT_NEAR(agent->position().y, -3, 1e-4);
    EXPECT_EQ(monster->transform().position().z, 0.25f) << "depth kept";
    EXPECT_LE(travelled + Vector2::Distance(last, agent->position()), length + 1e-3f);
    EXPECT_EQ(agent->desiredVelocity(), (Vector2{0, 0}));
    EXPECT_EQ(agent->velocity(), (Vector2{0, 0}));
}

TEST_F(PathFindingTest, DisabledAgentStandsStillAndFailedSearchStops) {
    ASSERT_TRUE(grid->Scan());
    GameObject* monster = engine->scene().CreateGameObject("monster");
    monster->transform().SetPosition({-3, 0});
    auto* agent = monster->AddComponent<PathAgent>();
    agent->maxSpeed = 2;
    agent->SetDestination({3, 0});
    agent->SearchPath();
    agent->SetEnabled(false);
    for (int i = 0; i < 10; ++i) engine->Frame(1.f / 60);
    EXPECT_EQ(agent->position(), (Vector2{-3, 0}));
    agent->SetEnabled(true);
    engine->Frame(1.f / 60);
    EXPECT_GT(agent->position().x, -3);
    agent->SetDestination({30, 0});  // off the grid
    agent->SearchPath();
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_FALSE(agent->hasPath());
    Vector2 here = agent->position();
    engine->Frame(1.f / 60);
    EXPECT_EQ(agent->position(), here);
}

}  // namespace
}  // namespace sh::testing
