#pragma once
// A trigger area in a room that spawns the room's monster the first time a body enters it.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class Room;
class Collider2D;

class RoomMonsterTrigger : public Component {
public:
    Ref<Room> room;
    bool triggered = false;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace sh
