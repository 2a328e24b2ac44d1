#pragma once
// Collision shapes of a game object. A collider rides on the Rigidbody2D of its own object when there is one,
// else on a static body of its own that follows the transform. It is in the physics world exactly while it is
// active and enabled; leaving it ends its trigger overlaps (both sides get OnTriggerExit2D).
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;

namespace sh {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };

    ~Collider2D() override;

    // A trigger reports overlaps and blocks nothing. Field changes reach the world at the next physics step.
    bool isTrigger = false;
    // Centre of the shape in the object's local space (scaled with the object).
    Vector2 offset{0, 0};

    virtual Shape shape() const = 0;
    // The body this collider rides on, or null when it rides on a static body of its own.
    Rigidbody2D* attachedRigidbody() const { return rigidbody; }
    // Centre of the shape in world space, from the transform as it is now.
    Vector2 worldCenter() const;
    // True when `point` (world) lies inside the shape as last placed in the world.
    bool OverlapPoint(Vector2 point) const;
    bool inWorld() const { return fixture != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Rejoin() override;

    // Physics world use.
    PhysicsWorld* world = nullptr;
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;  // the static body when no Rigidbody2D carries this collider
    Rigidbody2D* rigidbody = nullptr;
    std::uint32_t physicsId = 0;
    std::size_t worldSlot = SIZE_MAX;
    // What the fixture was last built from, to notice changes without rebuilding every step.
    struct Placed {
        Vector2 position{0, 0};
        float angle = 0;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
        Vector2 size{0, 0};  // box size, or (radius, 0)
        int layer = 0;
        bool isTrigger = false;
    } placed;
    virtual Vector2 ShapeSize() const = 0;
};

// Axis-aligned box (rotated with its object).
class BoxCollider2D : public Collider2D {
public:
    // Full width and height in the object's local units; may change every step (cheap).
    Vector2 size{1, 1};
    Shape shape() const override { return Shape::Box; }
    Vector2 ShapeSize() const override { return size; }
};

class CircleCollider2D : public Collider2D {
public:
    // In the object's local units, scaled by the larger of the object's x and y scale.
    float radius = 0.5f;
    Shape shape() const override { return Shape::Circle; }
    Vector2 ShapeSize() const override { return {radius, 0}; }
};

}  // namespace sh
