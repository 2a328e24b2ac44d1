// Overlap, line and box queries against a small room: a wall, a table, a trigger area and a monster.
#include "platform_physics/PhysicsTestWorld.h"

namespace sh::testing {
namespace {

// Checks that overlap, line and box queries find exactly the expected colliders, measured against
// a fixed room. SetUp places the objects at simple coordinates, so each expected distance, normal
// and hit point can be worked out by hand. The overlap tests compare names in order through
// NamesOf, while the cast tests examine the single nearest hit. A mask selects the layers and an
// optional argument leaves triggers out. Moving or resizing an object in SetUp changes the numbers
// in the tests below.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("wall", {5, 0}, {1, 4}, "Wall");              // x 4.5..5.5, y -2..2
        Box("table", {-5, 0}, {2, 1}, "Furniture");       // x -6..-4, y -0.5..0.5
        Circle("lamp area", {0, 5}, 1, "Trigger", true);  // centre (0, 5), radius 1
        Mover("monster", {0, -5}, {1, 1}, "Monster");     // x -0.5..0.5, y -5.5..-4.5
        Steps(1);
        all = LayerMask::All();
    }
    // Keeps the order of the query's result, so comparing with a NameList also checks order. The
    // case over the whole room expects wall, table, lamp area, monster, which is the order SetUp
    // creates them in.
    std::vector<std::string> NamesOf(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->name());
        return out;
    }
    LayerMask all;
};

using NameList = std::vector<std::string>;

TEST_F(QueryTest, OverlapBoxAndCircle) {
    struct Case {
        const char* what;
        std::vector<Collider2D*> found;
        NameList expected;
    };
    LayerMask walls = physics->GetMask({"Wall"});
    // Boxes are given by centre and full size, and a shared edge does not count as overlap. At x 4
    // a width of 1.2 reaches 4.6, past the wall's face at 4.5, while a width of 1 ends exactly on
    // it and finds nothing. The thin box reaches 3.6 + 1.1 = 4.7 lying flat, but only 3.7 when
    // turned by 90 degrees. The table's corner is (-4, 0.5): the first circle is 0.28 away and
    // touches with radius 0.3, the second is 0.42 away.
    Case cases[] = {
        {"box on the wall", physics->OverlapBox({4, 0}, {1.2f, 1}, 0, all), {"wall"}},
        {"box just short of the wall", physics->OverlapBox({3.9f, 0}, {1, 1}, 0, all), {}},
        {"box touching the wall's face only", physics->OverlapBox({4, 0}, {1, 1}, 0, all), {}},
        {"long thin box reaching the wall", physics->OverlapBox({3.6f, 0}, {2.2f, 0.2f}, 0, all), {"wall"}},
        {"the same box turned upright", physics->OverlapBox({3.6f, 0}, {2.2f, 0.2f}, 90, all), {}},
        {"box over table and wall, wall mask", physics->OverlapBox({0, 0}, {12, 1}, 0, walls), {"wall"}},
        {"box over everything",
         physics->OverlapBox({0, 0}, {12, 12}, 0, all),
         {"wall", "table", "lamp area", "monster"}},
        {"box over everything, triggers ignored",
         physics->OverlapBox({0, 0}, {12, 12}, 0, all, QueryTriggers::Ignore),
         {"wall", "table", "monster"}},
        {"circle on the lamp area", physics->OverlapCircle({0, 3.5f}, 0.6f, all), {"lamp area"}},
        {"circle beside the lamp area", physics->OverlapCircle({0, 3.5f}, 0.4f, all), {}},
        {"circle on the table corner", physics->OverlapCircle({-3.8f, 0.7f}, 0.3f, all), {"table"}},
        {"circle near the table corner", physics->OverlapCircle({-3.7f, 0.8f}, 0.3f, all), {}},
        {"circle on the monster, monster mask excluded",
         physics->OverlapCircle({0, -5}, 1, ~physics->GetMask({"Monster"})),
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NamesOf(c.found), c.expected) << c.what;
}

TEST_F(QueryTest, LinecastFindsTheFirstColliderOnTheSegment) {
    // The segment starts at -3, to the right of the table's face at -4, so only the wall lies on
    // it. The distance is in world units from the start: 4.5 + 3 = 7.5.
    RaycastHit2D hit = physics->Linecast({-3, 0}, {10, 0}, all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "wall");
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4);

    hit = physics->Linecast({10, 0}, {-10, 0}, all);  // from the other side the wall comes first too
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "wall");
    EXPECT_NEAR(hit.normal.x, 1, 1e-4);
    hit = physics->Linecast({0, 0}, {-10, 0}, all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "table");
    EXPECT_NEAR(hit.distance, 4, 1e-4);

    EXPECT_FALSE(physics->Linecast({-3, 0}, {4.4f, 0}, all)) << "ends short of the wall";
    EXPECT_FALSE(physics->Linecast({-3, 3}, {10, 3}, all)) << "passes above the wall";
    EXPECT_FALSE(physics->Linecast({-3, 0}, {10, 0}, ~physics->GetMask({"Wall"}))) << "wall masked out";
    EXPECT_FALSE(physics->Linecast({-2, 5}, {2, 5}, all, QueryTriggers::Ignore)) << "trigger ignored";
    EXPECT_TRUE(physics->Linecast({-2, 5}, {2, 5}, all));

    // A start inside a collider counts as a hit at distance 0, although the segment only leads out
    // of it.
    hit = physics->Linecast({5, 0}, {5, 10}, all);  // starting inside the wall
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "wall");
    EXPECT_EQ(hit.distance, 0);
    // Start and end coincide here, so the segment has no length and there is nothing at the origin
    // to hit.
    EXPECT_FALSE(physics->Linecast({0, 0}, {0, 0}, all)) << "a point in the open";
}

TEST_F(QueryTest, BoxCastFindsTheFirstColliderOnTheSweep) {
    RaycastHit2D hit = physics->BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 10, all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "wall");
    EXPECT_NEAR(hit.distance, 4, 1e-3);  // the box's right face (0.5) meets the wall (4.5)
    EXPECT_NEAR(hit.normal.x, -1, 1e-3);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3);

    hit = physics->BoxCast({0, 0}, {1, 1}, 0, {-1, 0}, 10, all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "table");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
    EXPECT_NEAR(hit.normal.x, 1, 1e-3);
    // The box's top edge starts at 3.5 and the circle's lowest point is at 5 - 1 = 4, so the sweep
    // covers 0.5 before contact.
    hit = physics->BoxCast({0, 3}, {1, 1}, 0, {0, 1}, 10, all);  // into the round lamp area from below
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "lamp area");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3);
    EXPECT_NEAR(hit.point.y, 4, 1e-3);

    // The box's edge passes 0.05 beside the wall's corner: a ray through its centre would miss anyway,
    // a box of height 4.2 would not.
    EXPECT_FALSE(physics->BoxCast({0, 2.55f}, {1, 1}, 0, {1, 0}, 10, all));
    // Lowered by 0.1, the box has its bottom edge at 1.95, just under the wall's top at 2, so it
    // now catches the corner.
    EXPECT_TRUE(physics->BoxCast({0, 2.45f}, {1, 1}, 0, {1, 0}, 10, all));
    // Contact needs a sweep of 4, as measured above, so 3.9 ends 0.1 before the wall.
    EXPECT_FALSE(physics->BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 3.9f, all)) << "stops short";
    EXPECT_FALSE(physics->BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 10, ~physics->GetMask({"Wall"})))
        << "masked out";

    // The box covers y 0.1 to 1.1 and the table's top is at 0.5, so they overlap before the sweep.
    // Moving up, away from the table, still reports it at distance 0.
    hit = physics->BoxCast({-5, 0.6f}, {1, 1}, 0, {0, 1}, 2, all);  // already overlapping the table
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "table");
    EXPECT_EQ(hit.distance, 0);
    EXPECT_TRUE(physics->BoxCast({-5, 0.6f}, {1, 1}, 0, {0, 1}, 0, all)) << "zero distance tests the start";
}

TEST_F(QueryTest, QueriesSeeCollidersWhereTheirObjectsAreNow) {
    GameObject* monster = engine->scene().Find("monster");
    monster->transform().SetPosition({0, 0});
    // No step runs between the move and the query, so this call is what brings the new position to
    // the physics side.
    physics->SyncTransforms();
    EXPECT_EQ(NamesOf(physics->OverlapCircle({0, 0}, 0.2f, all)), NameList{"monster"});
    // Destroyed this frame: gone from queries at once.
    Destroy(monster);
    EXPECT_TRUE(physics->OverlapCircle({0, 0}, 0.2f, all).empty());
}

TEST_F(QueryTest, SizesThatAreNotPositiveFindNothingAndSaySo) {
    // Every query here is aimed at the wall, by its place or by its direction, so an empty result
    // comes from the rejected argument and not from a miss.
    EXPECT_TRUE(physics->OverlapBox({5, 0}, {0, 1}, 0, all).empty());
    EXPECT_TRUE(physics->OverlapBox({5, 0}, {1, -1}, 0, all).empty());
    EXPECT_TRUE(physics->OverlapCircle({5, 0}, 0, all).empty());
    EXPECT_FALSE(physics->BoxCast({0, 0}, {-1, 1}, 0, {1, 0}, 10, all));
    // A negative distance is refused, whereas a distance of zero is valid and tests the starting
    // place.
    EXPECT_FALSE(physics->BoxCast({0, 0}, {1, 1}, 0, {1, 0}, -2, all));
    EXPECT_FALSE(physics->BoxCast({0, 0}, {1, 1}, 0, {0, 0}, 10, all));
    // The message must repeat the rejected values, written with six decimals, so that the faulty
    // call can be recognised in the log.
    EXPECT_TRUE(engine->log().Contains("OverlapBox with size 0.000000 x 1.000000 finds nothing"));
    EXPECT_TRUE(engine->log().Contains("OverlapCircle with radius 0.000000 finds nothing"));
    EXPECT_TRUE(engine->log().Contains("BoxCast over distance -2.000000 finds nothing"));
    EXPECT_TRUE(engine->log().Contains("BoxCast without a direction"));
}

}  // namespace
}  // namespace sh::testing
