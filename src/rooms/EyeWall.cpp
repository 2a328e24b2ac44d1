/*
 * Aims the pupil at the player each frame, leaving it as it was while the player is in another
 * room.
 */
#include "rooms/EyeWall.h"

#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "rooms/Room.h"

namespace sh {

void EyeWall::Update() {
    GameObject* pupil = ball.get();
    GameRun* gp = GameRun::instance(engine());
    PlayerHands* p = gp ? gp->hands() : nullptr;
    if (!pupil || !p) return;
    Room* own = currentRoom() ? currentRoom() : gameObject().GetComponentInParent<Room>();
    if (!own || gp->currentRoom().get() != own) return;
    dir = p->position() - transform().position().xy();
    const Vector2 n = dir.normalized();
    // A player offset of (3, 4) has the direction (0.6, 0.8); radius 0.1 and xRatio 2 give (0.12,
    // 0.08).
    localPos = {n.x * radius * xRatio, n.y * radius};
    pupil->transform().SetLocalPosition({localPos.x, localPos.y, pupil->transform().localPosition().z});
    // Weighted only after the direction was taken, so depth affects the size alone: a weighted
    // distance of 7 gives scale 1.
    dir.y *= gp->def.ratioY;
    scaleRatio = dir.magnitude() / 70 + 0.9f;
    pupil->transform().SetLocalScale({scaleRatio, scaleRatio, scaleRatio});
}

}  // namespace sh
