/*
 * Moves a collider into the physics world when its component goes live and out when it stops, and
 * answers point queries from the fixture it has there.
 */
#include "platform/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"

namespace sh {

Collider2D::~Collider2D() {
    // Normally already out through OnDisable; this covers an object torn down without the scene's help.
    if (world) world->RemoveCollider(*this, false);
}

Vector2 Collider2D::worldCenter() const {
    return transform().TransformPoint(offset);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return fixture && fixture->TestPoint({point.x, point.y});
}

void Collider2D::OnEnable() {
    if (auto* w = engine().GetSystem<PhysicsWorld>())
        w->AddCollider(*this);
    else
        log().Warning("physics: " + gameObject().name +
                      " has a collider but the engine has no physics world");
}

// A collider still in the world is left alone, so it is not added twice.
void Collider2D::Rejoin() {
    if (!world) OnEnable();
}

void Collider2D::OnDisable() {
    if (world) world->RemoveCollider(*this);
}

}  // namespace sh
