/*
 * Moves the player back through a room's left side and receives players who come in there. A push
 * against the trigger leads to playerGoThrough, which picks the target room and hands the player
 * the points to walk between. PlayerAppear covers the arrival: it times the walk from behind the
 * door to its front, then ends the interaction.
 */
#include "rooms/BackwardDoor.h"

#include <cmath>

#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "rooms/Door.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/Room.h"
#include "rooms/TrapDoor.h"

namespace sh {

void BackwardDoor::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus_ = inStatus ? std::move(inStatus) : std::make_shared<FurniteStatus>();
}

// Ignores its argument and closes either way, so a prompt is never opened for this door.
void BackwardDoor::Notifi(bool) {
    if (GameRun* gp = GameRun::instance(engine()))
        if (NotifiItemManager* n = gp->notifiItemManager.get()) n->Close(*this);
}

Vector2 BackwardDoor::frontAnchor() const {
    Vector3 p = exitPitvot ? exitPitvot->transform().position() : transform().position();
    return {p.x, p.y};
}

Vector2 BackwardDoor::behindAnchor() const {
    Vector3 p = enterPivot ? enterPivot->transform().position() : transform().position();
    return {p.x, p.y};
}

Task BackwardDoor::appring(float seconds) {
    for (float t = seconds; t > 0; t -= time().deltaTime()) co_await NextFrame{};
    Uninteract();
}

void BackwardDoor::PlayerAppear() {
    if (!gameObject().activeInHierarchy()) return;
    PlayerHands* p = player();
    const float speed = p ? p->movementSpeed() : 0;
    const float d = Vector2::Distance(behindAnchor(), frontAnchor());
    // 3 units at speed 2 give 1.5 s. With no player or a speed of 0 the wait is 0, which avoids
    // the division and ends the interaction without waiting a frame.
    StartSequence(appring(speed > 0 ? d / speed : 0), "appring");
}

void BackwardDoor::OnTriggerStay2D(Collider2D& other) {
    // The way back points against the trigger's right vector.
    if (!WantsThrough(other, autoGo_, TriggerRight(trigger.get()) * -1.f, currentRoom())) return;
    // Set before the lock is looked at, so a locked door also ignores pushes for the next second.
    autoGo_ = true;
    if (!locked()) {
        Furniture::Interact();
        playerGoThrough();
    }
    Invoke([this] { autoGo_ = false; }, 1.f);
}

void BackwardDoor::playerGoThrough() {
    PlayerHands* p = player();
    Room* r = currentRoom();
    GameRun* gp = GameRun::instance(engine());
    if (!p || !r || !gp) return;
    p->GoingThroughDoor(true);
    if (r->isTrapRoom()) {
        TrapDoor* t = connectedTrapDoor_.get();
        Room* target = t ? t->currentRoom() : nullptr;
        if (target) p->ExitCurrentRoom(*target, behindAnchor(), t->behindPos(), t->frontPos());
        return;
    }
    // The false asks for the room on the back side; the player then comes out at that room's right
    // door.
    Room* target = gp->GetSpawnedRoom(*r, false);
    if (target)
        p->ExitCurrentRoom(*target, behindAnchor(), target->rightDoorBehindAnchor(),
                           target->rightDoorFrontAnchor());
}

}  // namespace sh
