#pragma once
// The player character's base: where it stands, which room it is in, its saved record, the pieces it
// last noticed and used, and the door walk flag. Walking, input, states and picking build on this.
#include <functional>
#include <memory>

#include "core/PlayerStatus.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Room;
class Furniture;
class TrapDoor;

class Player : public Component {
public:
    // Level data.
    Vector2 boxSize{0.8f, 0.5f};  // the body's box, world units
    float movementSpeed = 3.5f;   // world units per second
    float maxHealth = 100;

    // Run time.
    Vector2 lookDir{1, 0};
    Vector2 controlDir{0, 0};  // the stick input, length 0..1
    bool hidden = false;
    bool pepsi = false;  // downed
    bool inputFrozen = true;
    float health = 100;
    Ref<Room> currentRoom;
    Ref<Furniture> lastItem;
    Ref<Furniture> lastInteractedItem;
    std::shared_ptr<PlayerStatus> thisStatus;
    int scaredCount = 0;

    Vector2 position() const;
    void SetPos(Vector2 pos);
    // Takes `room` as the current room and stands in it (no walk).
    void WakeUp(Room& room);
    // The player has come into `room`; later decides on the room-entry interstitial.
    void Appear(Room& room);
    // A fresh record for a new run at the player's current place.
    std::shared_ptr<PlayerStatus> InitData();
    // Adopts a saved record: the room (a trap room when it says so), the place and the health.
    void InportData(std::shared_ptr<PlayerStatus> status);
    // Play starts: input released.
    void Ready();
    // The door walk has put the player into its room.
    void Entered();
    void Interact();
    void Ded();
    void GetScared(float dirX, float delay, bool jumpBack);
    void OutOfRangeLastItem();
    void OutOfRangeLastInteractedItem();
    void GoingThroughDoor(bool value);
    bool goingThroughDoor() const { return throughDoor; }
    void JustGoToTrapDoor(TrapDoor& trapDoor);
    // The door walk, for now without the walk: the player is put at `appearPos` in `toRoom` at once and the
    // run moves its current room. `finished` runs when the player stands in the new room.
    void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos, Vector2 appearPos,
                         std::function<void()> finished = {});

private:
    bool throughDoor = false;
};

}  // namespace sh
