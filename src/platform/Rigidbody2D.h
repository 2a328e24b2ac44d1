#pragma once
// A body that moves: the colliders of its object ride on it. Dynamic bodies are moved by the physics step
// (from `velocity`, set by code each step) and write their position back to the transform; static bodies
// stay where their transform puts them. Rotation is fixed and gravity is off, as the game's top-down floor
// needs.
#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;

namespace sh {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Static };

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic) : bodyTypeValue(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyTypeValue; }
    void SetBodyType(RigidbodyType2D type);
    // Units per second. Applied before every physics step and read back after it, so it shows what the body
    // did.
    Vector2 velocity{0, 0};
    // Moves the body to `target` (world) during the next step, sweeping through what is in the way,
    // then `velocity` applies again.
    void MovePosition(Vector2 target);
    // World position of the body (the transform's once the body is placed).
    Vector2 position() const;

    void OnEnable() override;
    void OnDisable() override;
    void Rejoin() override;

    // Physics world use.
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    std::size_t worldSlot = SIZE_MAX;
    Vector2 syncedPosition{0, 0};  // where the step last put the transform
    float syncedAngle = 0;
    bool hasMoveTarget = false;
    Vector2 moveTarget{0, 0};

private:
    RigidbodyType2D bodyTypeValue;
};

}  // namespace sh
