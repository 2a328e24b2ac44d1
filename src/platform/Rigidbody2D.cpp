/*
 * Keeps a body in the PhysicsWorld while the component is enabled, and works on the box2d body
 * when there is one, otherwise on the transform.
 */
#include "platform/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"

namespace sh {

Rigidbody2D::~Rigidbody2D() {
    if (world) world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyTypeValue) return;
    PhysicsWorld* w = world;
    // The type changes while the body is out of the world, so AddBody sees the new one.
    if (w) w->RemoveBody(*this);
    bodyTypeValue = type;
    if (w) w->AddBody(*this);
}

void Rigidbody2D::MovePosition(Vector2 target) {
    // Without a body the transform moves at once, keeping its z.
    if (!body) {
        Vector3 p = transform().position();
        transform().SetPosition({target.x, target.y, p.z});
        return;
    }
    hasMoveTarget = true;
    moveTarget = target;
}

Vector2 Rigidbody2D::position() const {
    if (body) return {body->GetPosition().x, body->GetPosition().y};
    return transform().position().xy();
}

void Rigidbody2D::OnEnable() {
    if (auto* w = engine().GetSystem<PhysicsWorld>())
        w->AddBody(*this);
    else
        log().Warning("physics: " + gameObject().name +
                      " has a rigid body but the engine has no physics world");
}

void Rigidbody2D::Rejoin() {
    if (!world) OnEnable();
}

void Rigidbody2D::OnDisable() {
    if (world) world->RemoveBody(*this);
    // Drops a pending move so that it cannot run after a later enable.
    hasMoveTarget = false;
}

}  // namespace sh
