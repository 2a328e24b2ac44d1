// Bodies: code moves and the physics step, scaled colliders, and a body added to an object that already has
// a collider.
#include "platform_physics/PhysicsTestWorld.h"

namespace sh::testing {
namespace {

// Covers three ways of changing a position: a reachable MovePosition, one that a wall cuts short,
// and a direct write to the transform. The first two sweep the collider on the next fixed step,
// while the last isn't swept at all.
TEST_F(PhysicsTest, MovePositionSweepsAndStopsAtAWall) {
    Box("wall", {3, 0}, {1, 4}, "Wall");  // face at x 2.5
    GameObject* player = Mover("player", {0, 0}, {1, 1}, "Player");
    auto* rb = player->GetComponent<Rigidbody2D>();
    rb->velocity = {0, 0.5f};
    rb->MovePosition({1, 0});
    Steps(1);
    EXPECT_NEAR(player->transform().position().x, 1, 1e-4);
    EXPECT_EQ(rb->velocity, (Vector2{0, 0.5f})) << "the code's velocity comes back after the move";
    // Cleared so that only the requested move acts on the body in the next step.
    rb->velocity = {};
    rb->MovePosition({6, 0});  // through the wall: stopped at its face
    Steps(1);
    // The wall's face is at x 2.5 and the player is 1 wide, so its centre stops at 2.5 - 0.5 = 2.
    // The wider tolerance leaves room for a small contact gap.
    EXPECT_NEAR(player->transform().position().x, 2, 0.02f);
    // Teleporting by the transform is taken as is.
    player->transform().SetPosition({6, 0});
    // At x 6 the player covers 5.5..6.5, beyond the wall's far face at 3.5. The step must neither
    // pull it back nor stop it on the way.
    Steps(1);
    EXPECT_NEAR(player->transform().position().x, 6, 1e-4);
}

TEST_F(PhysicsTest, BodyUnderAMovedParentFollowsAndWritesBackItsWorldPosition) {
    GameObject* room = engine->scene().CreateGameObject("room");
    room->transform().SetPosition({10, 0});
    GameObject* player = Mover("player", {12, 1}, {1, 1}, "Player");
    // Parenting without a second argument keeps the world position: the player stays at (12, 1)
    // and its local position becomes (2, 1).
    player->transform().SetParent(&room->transform());
    auto* rb = player->GetComponent<Rigidbody2D>();
    rb->velocity = {1, 0};
    Steps(10);
    // Ten fixed steps of 0.02 s at 1 unit per second add 0.2, so the world x goes from 12 to 12.2
    // and the local x from 2 to 2.2.
    EXPECT_NEAR(player->transform().position().x, 12.2f, 1e-4);
    EXPECT_NEAR(player->transform().localPosition().x, 2.2f, 1e-4);
    room->transform().SetPosition({20, 0});
    Steps(1);
    // Moving the room by 10 carries the player from 12.2 to 22.2, and the step then adds 0.02. A
    // body that kept its old world position would end at 12.22 instead.
    EXPECT_NEAR(player->transform().position().x, 22.22f, 1e-4);
    EXPECT_NEAR(rb->position().x, 22.22f, 1e-4);
}

TEST_F(PhysicsTest, CollidersScaleWithTheirObjects) {
    GameObject* parent = engine->scene().CreateGameObject("shelf");
    parent->transform().SetLocalScale({2, 3, 1});
    GameObject* box = Box("box", {0, 0}, {1, 1}, "Furniture");
    // Passing false keeps the local values, so the box takes on the shelf's scale and its 1 x 1
    // size becomes 2 x 3 in the world.
    box->transform().SetParent(&parent->transform(), false);
    box->GetComponent<BoxCollider2D>()->offset = {1, 0};  // scaled to 2 along x
    GameObject* ball = Circle("ball", {10, 0}, 0.5f, "Furniture");
    // A circle stays a circle under uneven scale: it takes the larger factor by absolute value, so
    // the radius is 0.5 * 3 = 1.5 and the minus sign has no effect on it.
    ball->transform().SetLocalScale({1, -3, 1});
    Steps(1);
    LayerMask all = LayerMask::All();
    EXPECT_EQ(physics->OverlapCircle({2.9f, 1.4f}, 0.05f, all).size(), 1u);  // x 1..3, y -1.5..1.5
    EXPECT_TRUE(physics->OverlapCircle({0.9f, 0}, 0.05f, all).empty());
    EXPECT_EQ(physics->OverlapCircle({10, 1.4f}, 0.05f, all).size(), 1u);  // radius 1.5
    // Changing the scale at run time reshapes it.
    parent->transform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_TRUE(physics->OverlapCircle({2.9f, 1.4f}, 0.05f, all).empty());
    // With the scale back at 1 the box covers x 0.5..1.5 and y -0.5..0.5, which holds this point
    // but no longer (2.9, 1.4).
    EXPECT_EQ(physics->OverlapCircle({1.4f, 0.4f}, 0.05f, all).size(), 1u);
}

// The collider stands where its sprite is drawn: mirrored and rotated parents and children alike.
TEST_F(PhysicsTest, RotatedCollidersUnderMirroredParentsLieWhereTheyAreDrawn) {
    // A mirror in one axis reverses the sense of the child's turn, so adding up the angles isn't
    // enough. With the parent mirrored in x and the child at 30 degrees, local (1, 0) turns to
    // (0.866, 0.5), is mirrored to (-0.866, 0.5) and lands at (2.134, 1.5). Each parent scale has
    // the same size in x and y, so a turned child is never sheared out of its box shape.
    const struct {
        const char* what;
        Vector3 parentScale;
        float parentAngle;
        Vector3 childScale;
        float childAngle;
    } cases[] = {
        {"plain", {1, 1, 1}, 0, {1, 1, 1}, 30},
        {"parent mirrored in x", {-1, 1, 1}, 0, {1, 1, 1}, 30},
        {"parent mirrored in y", {1, -1, 1}, 0, {1, 1, 1}, 30},
        {"parent mirrored both ways", {-1, -1, 1}, 0, {1, 1, 1}, 30},
        {"parent mirrored and turned", {-1, 1, 1}, 50, {1, 1, 1}, 30},
        {"child mirrored", {1, 1, 1}, 20, {-1, 1, 1}, 30},
        {"both mirrored, scaled", {-2, 2, 1}, 0, {1, -1, 1}, -40},
    };
    LayerMask all = LayerMask::All();
    for (const auto& c : cases) {
        GameObject* parent = engine->scene().CreateGameObject("cabinet");
        parent->transform().SetLocalPosition({3, 1, 0});
        parent->transform().SetLocalScale(c.parentScale);
        parent->transform().SetLocalEulerAngles({0, 0, c.parentAngle});
        GameObject* shelf = Box("shelf", {0, 0}, {2, 0.2f}, "Furniture");
        shelf->transform().SetParent(&parent->transform(), false);
        shelf->transform().SetLocalScale(c.childScale);
        shelf->transform().SetLocalEulerAngles({0, 0, c.childAngle});
        // The offset puts the pivot at one end. A box centred on its pivot would look the same
        // after a half turn and hide a wrong direction.
        shelf->GetComponent<BoxCollider2D>()->offset = {1, 0};  // local x 0..2, y -0.1..0.1
        Steps(1);
        const Transform& t = shelf->transform();
        // The probes are given in the shelf's local space and mapped by its own transform, so the
        // transform alone decides where the collider is expected.
        for (Vector2 inside : {Vector2{0.2f, 0.05f}, Vector2{1, -0.05f}, Vector2{1.8f, 0.05f}})
            EXPECT_EQ(physics->OverlapCircle(t.TransformPoint(inside), 0.01f, all).size(), 1u)
                << c.what << " at " << inside.x << ", " << inside.y;
        for (Vector2 outside : {Vector2{-0.3f, 0}, Vector2{2.3f, 0}, Vector2{1, 0.4f}})
            EXPECT_TRUE(physics->OverlapCircle(t.TransformPoint(outside), 0.01f, all).empty())
                << c.what << " at " << outside.x << ", " << outside.y;
        // The next case builds its shelf around the same spot, and a leftover one could add to its
        // counts.
        Destroy(parent);
        Steps(1);
    }
}

TEST_F(PhysicsTest, BodyAddedLaterCarriesTheCollider) {
    std::vector<std::string> lines;
    GameObject* area = Box("area", {5, 0}, {1, 1}, "Trigger", true);
    GameObject* player = Box("player", {0, 0}, {1, 1}, "Player");
    auto* rb = player->AddComponent<Rigidbody2D>();
    EXPECT_EQ(player->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    rb->velocity = {10, 0};
    Steps(25);
    // 25 steps of 0.02 s at 10 units per second cover 5 units, which brings the player onto the
    // trigger's centre; a trigger doesn't hold it up.
    EXPECT_GT(player->transform().position().x, 4.9f);
    EXPECT_EQ(physics->TriggerContacts(*area->GetComponent<Collider2D>()).size(), 1u);
    rb->SetBodyType(RigidbodyType2D::Static);  // static against static: the overlap ends
    Steps(1);
    EXPECT_TRUE(physics->TriggerContacts(*area->GetComponent<Collider2D>()).empty());
    float x = player->transform().position().x;
    Steps(5);
    // The velocity of 10 was never cleared here, yet a static body must not move by it.
    EXPECT_EQ(player->transform().position().x, x);
}

TEST_F(PhysicsTest, TooSmallColliderIsKeptAtAMinimumAndReported) {
    // The width of 0 leaves no area, so the collider gets a minimum width instead of being
    // dropped.
    GameObject* o = Box("speck", {0, 0}, {0, 1}, "Wall");
    Steps(1);
    EXPECT_TRUE(engine->log().Contains("box collider of speck is too small"));
    EXPECT_TRUE(o->GetComponent<Collider2D>()->inWorld());
    GameObject* player = Mover("player", {-1, 0}, {0.5f, 0.5f}, "Player");
    player->GetComponent<Rigidbody2D>()->velocity = {5, 0};
    Steps(20);
    // Unblocked, the player would travel 20 * 0.02 * 5 = 2 units and reach x 1. Held by the sliver
    // at x 0, its centre stays on the negative side.
    EXPECT_LT(player->transform().position().x, 0) << "the sliver still blocks";
}

}  // namespace
}  // namespace sh::testing
