#include "rooms/TrapDoor.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Door.h"
#include "rooms/MonsterBase.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/Room.h"

namespace sh {

void TrapDoor::Import(std::shared_ptr<FurniteStatus> inStatus) {
    GameRun* gp = GameRun::instance(engine());
    thisStatus = std::dynamic_pointer_cast<DoorStatus>(inStatus);
    if (thisStatus) {
        nextRoom = gp ? gp->GetTrapRoom(thisStatus->connectedTrapRoomId) : nullptr;
        if (nextRoom && nextRoom->backwardDoor) nextRoom->backwardDoor->TrapDoorConnect(*this);
        if (thisStatus->opened && plateObj) plateObj->SetActive(false);
        return;
    }
    thisStatus = std::make_shared<DoorStatus>();
    if (!nextRoom && gp) {
        nextRoom = gp->GetRndTrapRoom(trapGroupId);
        if (nextRoom) {
            if (nextRoom->backwardDoor) nextRoom->backwardDoor->TrapDoorConnect(*this);
            thisStatus->connectedTrapRoomId = nextRoom->roomId;
        }
    }
}

void TrapDoor::Notifi(bool) {
    if (GameRun* gp = GameRun::instance(engine()))
        if (NotifiItemManager* n = gp->notifiItemManager.get()) n->Close(*this);
}

void TrapDoor::Interact() {
    if (thisStatus && !thisStatus->opened) {
        thisStatus->Open();
        GameRun* gp = GameRun::instance(engine());
        if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
            sm->PlaySfx(gp->gameData().woodDoorOpen, 0, 0.8f);
    }
    Furniture::Interact();
    playerGoThrough();
}

void TrapDoor::Enable() {
    if (nextRoom) nextRoom->Enable();
}

void TrapDoor::Disable() {
    if (nextRoom) nextRoom->Disable();
}

Vector2 TrapDoor::frontPos() const {
    Vector3 p = frontAnchor ? frontAnchor->transform().position() : transform().position();
    return {p.x, p.y};
}

Vector2 TrapDoor::behindPos() const {
    Vector3 p = behindAnchor ? behindAnchor->transform().position() : transform().position();
    return {p.x, p.y};
}

void TrapDoor::MonsterGoThrough(MonsterBase& monster, std::function<void()> finishedCallback) {
    if (!nextRoom) return;
    monster.ExitCurrentRoom(*nextRoom, behindPos(), nextRoom->leftDoorBehindAnchor(),
                            nextRoom->leftDoorFrontAnchor(), std::move(finishedCallback));
}

Task TrapDoor::appring(float seconds) {
    for (float t = seconds; t > 0; t -= time().deltaTime()) co_await NextFrame{};
    Uninteract();
}

void TrapDoor::PlayerGoBack(PlayerHands& p) {
    const float d = Vector2::Distance(behindPos(), frontPos());
    StartSequence(appring(p.movementSpeed() > 0 ? d / p.movementSpeed() : 0), "appring");
}

void TrapDoor::OnTriggerStay2D(Collider2D& other) {
    // A trap door stands in the back wall: the way in is toward the wall, the trigger's up vector, so
    // walking along the room past it never falls in.
    const Vector2 right = TriggerRight(trigger.get());
    if (!WantsThrough(other, autoGo, {-right.y, right.x}, nullptr)) return;
    autoGo = true;
    Interact();
    Invoke([this] { autoGo = false; }, 1.f);
}

void TrapDoor::playerGoThrough() {
    PlayerHands* p = player();
    Room* target = nextRoom.get();
    if (!p || !target) return;
    p->GoingThroughDoor(true);
    p->JustGoToTrapDoor(*this);
    if (plateObj) plateObj->SetActive(false);
    target->Enable();
    p->ExitCurrentRoom(*target, behindPos(), target->leftDoorBehindAnchor(), target->leftDoorFrontAnchor());
}

}  // namespace sh
