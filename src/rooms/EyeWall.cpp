#include "rooms/EyeWall.h"

#include "core/GamePlay.h"
#include "platform/GameObject.h"
#include "rooms/PlayerHands.h"
#include "rooms/Room.h"

namespace sh {

void EyeWall::Update() {
    GameObject* pupil = ball.get();
    GamePlay* gp = GamePlay::instance(engine());
    Player* p = gp ? gp->player.get() : nullptr;
    if (!pupil || !p) return;
    Room* own = currentRoom() ? currentRoom() : gameObject().GetComponentInParent<Room>();
    if (!own || gp->currentRoom.get() != own) return;
    dir = hands::Position(*p) - transform().position().xy();
    const Vector2 n = dir.normalized();
    localPos = {n.x * radius * xRatio, n.y * radius};
    pupil->transform().SetLocalPosition({localPos.x, localPos.y, pupil->transform().localPosition().z});
    dir.y *= gp->ratioY;
    scaleRatio = dir.magnitude() / 70 + 0.9f;
    pupil->transform().SetLocalScale({scaleRatio, scaleRatio, scaleRatio});
}

}  // namespace sh
