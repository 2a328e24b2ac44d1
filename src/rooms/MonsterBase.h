#pragma once
// A monster as its room sees it: its kind, its saved record, the room it belongs to, and the calls a room
// or a door makes on it. monsters/Monster implements it; the kinds build their state machines on that.
#include <functional>
#include <memory>
#include <string>

#include "core/GameTypes.h"
#include "core/MonsterStatus.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Room;

// Tuning and animation names of one monster kind, written once in the kind's template.
struct MonsterData {
    // 0: the monster belongs to its room and is woken at every entry. Above 0: it follows the player from
    // room to room, the room never wakes it, and the kind reads the value as a count (passes, rooms).
    int goThroughDoor = 0;
    float appearDelay = 0.5f;  // seconds before showing itself
    float moveSpeed = 2;       // world units per second
    // Animation names in the kind's rig; empty: the state plays nothing of its own.
    std::string appearAnim, DisappearAnim, idleAnim, walkAnim, runAnim, attackAnim;
    float damage = 0;        // health one hit takes (of the player's 100)
    float avoidDist = 1;     // world units kept from other monsters
    float attackDist = 2;    // world units: the reach of its attack
    std::string attackClip;  // clip name of an attack's warning sound
    // Shown at the screen's bottom edge with the kind's warning sound when captions are on ("[...]").
    std::string caption;
};

class MonsterBase : public Component {
public:
    // Level data.
    EMonster monsterType = EMonster::None;
    MonsterData monsterData;

    // Run time, shared with the room that owns it: the saved record and the room it belongs to now.
    std::shared_ptr<MonsterStatus> status;
    Ref<Room> currentRoom;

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
