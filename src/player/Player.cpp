#include "player/Player.h"

#include "core/GamePlay.h"
#include "platform/GameObject.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "rooms/TrapDoor.h"

namespace sh {

Vector2 Player::position() const {
    Vector3 p = transform().position();
    return {p.x, p.y};
}

void Player::SetPos(Vector2 pos) {
    transform().SetPosition({pos.x, pos.y, 0});
}

void Player::WakeUp(Room& room) {
    currentRoom = &room;
    hidden = false;
    pepsi = false;
    throughDoor = false;
}

void Player::Appear(Room& room) {
    currentRoom = &room;
}

std::shared_ptr<PlayerStatus> Player::InitData() {
    auto s = std::make_shared<PlayerStatus>();
    Vector2 p = position();
    s->posX = p.x;
    s->posY = p.y;
    s->health = maxHealth;
    health = maxHealth;
    thisStatus = s;
    return s;
}

void Player::InportData(std::shared_ptr<PlayerStatus> status) {
    if (!status) return;
    thisStatus = status;
    health = status->health > 0 ? status->health : maxHealth;
    GamePlay* gp = GamePlay::instance(engine());
    if (gp) {
        Room* room =
            status->inTrapRoom ? gp->GetTrapRoom(status->currentRoomId) : gp->GetRoom(status->currentRoomId);
        if (room) {
            if (status->inTrapRoom) {
                room->Enable();
                gp->GoToTrapRoom(*room);
            }
            WakeUp(*room);
        }
    }
    SetPos({status->posX, status->posY});
}

void Player::Ready() {
    inputFrozen = false;
}
void Player::Entered() {}

void Player::Interact() {
    if (Furniture* f = lastItem.get()) {
        if (Furniture* old = lastInteractedItem.get(); old && old != f) old->OutOfRange();
        f->Interact();
        if (auto s = f->status(); s && s->interacted) lastInteractedItem = f;
    }
}

void Player::Ded() {
    inputFrozen = true;
}

void Player::GetScared(float, float, bool) {
    ++scaredCount;
}

void Player::OutOfRangeLastItem() {
    if (Furniture* f = lastItem.get()) f->OutOfRange();
    lastItem = nullptr;
}

void Player::OutOfRangeLastInteractedItem() {
    if (Furniture* f = lastInteractedItem.get()) f->OutOfRange();
    lastInteractedItem = nullptr;
}

void Player::GoingThroughDoor(bool value) {
    throughDoor = value;
    if (value) controlDir = {0, 0};
}

void Player::JustGoToTrapDoor(TrapDoor& trapDoor) {
    if (Room* r = currentRoom.get()) r->PlayerGo2TrapDoor(trapDoor);
}

void Player::ExitCurrentRoom(Room& toRoom, Vector2, Vector2, Vector2 appearPos,
                             std::function<void()> finished) {
    GamePlay* gp = GamePlay::instance(engine());
    Room* from = currentRoom.get();
    if (gp && from) {
        if (toRoom.isTrapRoom() && !from->isTrapRoom())
            gp->GoToTrapRoom(toRoom);
        else if (from->isTrapRoom())
            gp->GoToPrevRoom(true);
        else if (toRoom.roomId > from->roomId)
            gp->GoToNextRoom();
        else
            gp->GoToPrevRoom(false);
    }
    currentRoom = &toRoom;
    SetPos(appearPos);
    throughDoor = false;
    if (gp && !toRoom.isTrapRoom() && toRoom.roomId > 0) {
        if (thisStatus) {
            thisStatus->currentRoomId = toRoom.roomId;
            thisStatus->inTrapRoom = false;
            thisStatus->posX = appearPos.x;
            thisStatus->posY = appearPos.y;
        }
        gp->SaveStatus();
    }
    if (finished) finished();
}

}  // namespace sh
