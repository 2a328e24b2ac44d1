#pragma once
// A monster as its room sees it: its kind, its saved record, the room it belongs to, and the calls a room
// or a door makes on it. monsters/Monster implements it; the kinds build their state machines on that.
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

class MonsterBase : public Component {
public:
    // Level data.
    EMonster monsterType = EMonster::None;
    MonsterData monsterData;

    std::shared_ptr<MonsterStatus> status;
    Ref<Room> currentRoom;
    bool awake = false;

    // Joins `room` and adopts `inStatus`, or makes a fresh record when given none.
    virtual void Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) = 0;
    // Leaves the old room's books, joins the new one's and moves under its transform.
    virtual void SetRoom(Room& room) = 0;
    virtual void WakeUp() = 0;
    virtual void Disable() = 0;
    // Tells its room it died and destroys its object.
    virtual void Destroy() = 0;
    // Leaving through a door to `toRoom`, from `disappearPos` here to `appearPos` there.
    virtual void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos,
                                 Vector2 appearPos, std::function<void()> finished) = 0;
};

}  // namespace sh
