#include "monsters/Monster.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "rooms/Room.h"

namespace sh {

void Monster::Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) {
    SetRoom(room);
    if (!inStatus) {
        Vector3 p = transform().position();
        status = std::make_shared<MonsterStatus>(monsterType, EMonsterState::appear);
        status->posX = p.x;
        status->posY = p.y;
        return;
    }
    status = std::move(inStatus);
    transform().SetPosition({status->posX, status->posY, 0});
}

void Monster::SetRoom(Room& room) {
    Room* old = currentRoom.get();
    if (old == &room) {
        room.MonsterEnter(*this);
        return;
    }
    if (old) old->MonsterExit(*this);
    currentRoom = &room;
    transform().SetParent(&room.transform(), true);
    room.MonsterEnter(*this);
}

void Monster::WakeUp() {
    awake = true;
}
void Monster::Disable() {
    awake = false;
}

void Monster::Destroy() {
    if (Room* r = currentRoom.get()) r->MonsterDie(*this);
    engine().scene().Destroy(&gameObject());
}

void Monster::ExitCurrentRoom(Room&, Vector2, Vector2, Vector2 appearPos, std::function<void()> finished) {
    transform().SetPosition({appearPos.x, appearPos.y, 0});
    if (finished) finished();
}

}  // namespace sh
