/*
 * Asks the parent room to create its monster when the first body enters, whatever that body is.
 */
#include "rooms/RoomMonsterTrigger.h"

#include "platform/GameObject.h"
#include "rooms/Room.h"

namespace sh {

void RoomMonsterTrigger::Awake() {
    room = gameObject().GetComponentInParent<Room>();
}

void RoomMonsterTrigger::OnTriggerEnter2D(Collider2D&) {
    if (triggered) return;
    triggered = true;
    if (Room* r = room.get()) r->CreateRoomMonster();
}

}  // namespace sh
