/*
 * Links a main room's side door to one trap room and sends the player or a monster through it.
 * Import settles the link, from the record's room id or by a random draw that is then recorded,
 * and the other methods work on that room and do little without it. The player enters by the
 * trigger: OnTriggerStay2D calls Interact, which marks the door open and starts the walk. Room
 * enabling and disabling are passed on to the linked room.
 */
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
    thisStatus_ = std::dynamic_pointer_cast<DoorStatus>(inStatus);
    if (thisStatus_) {
        // A restored door looks its room up by the recorded id and draws nothing, so it leads to
        // the same room as before.
        nextRoom_ = gp ? gp->GetTrapRoom(thisStatus_->connectedTrapRoomId) : nullptr;
        if (nextRoom_ && nextRoom_->backwardDoor) nextRoom_->backwardDoor->TrapDoorConnect(*this);
        if (thisStatus_->opened && plateObj) plateObj->SetActive(false);
        return;
    }
    thisStatus_ = std::make_shared<DoorStatus>();
    if (!nextRoom_ && gp) {
        nextRoom_ = gp->GetRndTrapRoom(def.trapGroupId);
        if (nextRoom_) {
            if (nextRoom_->backwardDoor) nextRoom_->backwardDoor->TrapDoorConnect(*this);
            thisStatus_->connectedTrapRoomId = nextRoom_->roomId();
        }
    }
}

// The value is ignored: this door is entered by walking, so it closes its prompt and never opens
// one.
void TrapDoor::Notifi(bool) {
    if (GameRun* gp = GameRun::instance(engine()))
        if (NotifiItemManager* n = gp->notifiItemManager.get()) n->Close(*this);
}

void TrapDoor::Interact() {
    // The record opens and the sound plays on the first passage; later ones go straight to the
    // walk.
    if (thisStatus_ && !thisStatus_->opened) {
        thisStatus_->Open();
        GameRun* gp = GameRun::instance(engine());
        if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
            sm->PlaySfx(gp->gameData().woodDoorOpen, 0, 0.8f);
    }
    Furniture::Interact();
    playerGoThrough();
}

void TrapDoor::Enable() {
    if (nextRoom_) nextRoom_->Enable();
}

void TrapDoor::Disable() {
    if (nextRoom_) nextRoom_->Disable();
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
    // Without a linked room the monster stays where it is and the callback is not run.
    if (!nextRoom_) return;
    monster.ExitCurrentRoom(*nextRoom_, behindPos(), nextRoom_->leftDoorBehindAnchor(),
                            nextRoom_->leftDoorFrontAnchor(), std::move(finishedCallback));
}

Task TrapDoor::appring(float seconds) {
    for (float t = seconds; t > 0; t -= time().deltaTime()) co_await NextFrame{};
    Uninteract();
}

void TrapDoor::PlayerGoBack(PlayerHands& p) {
    const float d = Vector2::Distance(behindPos(), frontPos());
    // The wait is as long as the walk from behind to front: 3 units at 2 units a second take 1.5
    // s. A speed of 0 would divide by zero, so it gives no wait at all.
    StartSequence(appring(p.movementSpeed() > 0 ? d / p.movementSpeed() : 0), "appring");
}

void TrapDoor::OnTriggerStay2D(Collider2D& other) {
    // A trap door stands in the back wall: the way in is toward the wall, the trigger's up vector, so
    // walking along the room past it never falls in.
    const Vector2 right = TriggerRight(trigger.get());
    // The right vector turned a quarter counterclockwise is the up vector: (1, 0) becomes (0, 1).
    if (!WantsThrough(other, autoGo_, {-right.y, right.x}, nullptr)) return;
    autoGo_ = true;
    Interact();
    Invoke([this] { autoGo_ = false; }, 1.f);
}

void TrapDoor::playerGoThrough() {
    PlayerHands* p = player();
    Room* target = nextRoom_.get();
    if (!p || !target) return;
    p->GoingThroughDoor(true);
    p->JustGoToTrapDoor(*this);
    if (plateObj) plateObj->SetActive(false);
    // The room is enabled before the player is sent into it.
    target->Enable();
    p->ExitCurrentRoom(*target, behindPos(), target->leftDoorBehindAnchor(), target->leftDoorFrontAnchor());
}

}  // namespace sh
