#pragma once
// Base of every monster: its kind, its saved record and the room it belongs to. The kinds build their state
// machines on this; the room only uses what is here.
#include <functional>
#include <memory>

#include "core/GameTypes.h"
#include "core/MonsterStatus.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Room;

// Tuning shared by every kind.
struct MonsterData {
    // Above 0: the monster follows the player through doors and is not woken by a room entry.
    int goThroughDoor = 0;
};

class Monster : public Component {
public:
    // Level data.
    EMonster monsterType = EMonster::None;
    MonsterData monsterData;

    std::shared_ptr<MonsterStatus> status;
    Ref<Room> currentRoom;
    bool awake = false;

    // Joins `room` (SetRoom) and adopts `inStatus`, or makes a fresh record when given none.
    virtual void Init(Room& room, std::shared_ptr<MonsterStatus> inStatus);
    // Leaves the old room's books, joins the new one's and moves under its transform.
    void SetRoom(Room& room);
    virtual void WakeUp();
    virtual void Disable();
    // Tells its room it died and destroys its object.
    virtual void Destroy();
    // Leaving through a door: for now the monster is put at `appearPos` at once.
    virtual void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos,
                                 Vector2 appearPos, std::function<void()> finished);
};

}  // namespace sh
