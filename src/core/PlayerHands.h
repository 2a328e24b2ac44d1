#pragma once
// The player as the rooms, sounds and screens below it see it: where it stands and faces, what it holds,
// whether it is hidden or down, and the calls a room piece makes on it. player/Player implements it; the
// run hands it out (GameRun::hands), a trigger finds it on the collider's object.
#include <functional>

#include "core/GameTypes.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Room;
class Furniture;
class TrapDoor;
class PickableItem;
class VisibleItem;

// Facing: each of x and y is -1 or +1.
struct AxisDir {
    int x = 1, y = 1;
    bool operator==(const AxisDir&) const = default;
};

class PlayerHands : public Component {
public:
    // The walking speed the level data sets (player/Player keeps it with its other tunables), world units
    // per second at depth ratio 1; a door walk paces its steps by it.
    virtual float movementSpeed() const = 0;

    // ---- run-time state (the player changes it through the calls below) ----
    AxisDir axisDir() const { return axisDir_; }
    Vector2 lookDir() const { return lookDir_; }
    Vector2 controlDir() const { return controlDir_; }  // the last move input, length 0..1
    const Ref<Room>& currentRoom() const { return currentRoom_; }
    bool hidden() const { return hidden_; }
    bool isPickingItem() const { return isPickingItem_; }
    bool pepsi() const { return pepsi_; }  // "pepsi": knocked down or dead, no more input or hits
    bool inputFrozen() const { return inputFrozen_; }
    const Ref<PickableItem>& currentHoldItem() const { return currentHoldItem_; }
    const Ref<Furniture>& currentFurniture() const { return currentFurniture_; }  // what interact uses
    // The body's box at the current depth (the collider's size), world units.
    Vector2 boxSize() const { return boxSize_; }

    virtual Vector2 position() const = 0;
    virtual bool LungHealthy() const = 0;
    virtual bool isFullHealth() const = 0;
    virtual bool goingThroughDoor() const = 0;
    // The kind of the item in the hand, Null when empty.
    virtual EPickable HeldKind() const = 0;

    // Places the player and refreshes the depth ratio, collider size and visual scale.
    virtual void SetPos(Vector2 pos) = 0;
    // `pos`: where the aura goes while hidden (world); ignored when leaving.
    virtual void Hide(bool hide, const Vector2* pos = nullptr) = 0;
    void Hide(bool hide, Vector2 pos) { Hide(hide, &pos); }
    // How long getting into (or out of) a hiding place takes, seconds.
    virtual float HideDuration() const = 0;
    // Back to standing idle (out of a hiding place).
    virtual void BackToIdle() = 0;
    // Holds or releases the move input (a door walk, a cut scene).
    virtual void FreezeInput(bool frozen) = 0;
    virtual void GoingThroughDoor(bool value) = 0;
    // Uses the scanned piece (the HUD's interact button); nothing without one.
    virtual void Interact() = 0;

    virtual void Appear(Room& room) = 0;
    // The door walk: out to `disappearPos` in the current room, then from `startAppearPos` to `appearPos`
    // in `toRoom`; the run's current room moves in between and the run is saved on arrival. `finished`
    // runs on arrival.
    virtual void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos,
                                 Vector2 appearPos, std::function<void()> finished = {}) = 0;
    // The final door: walk out to `disappearPos`, then the run is won.
    virtual void Exit100Doors(Vector2 disappearPos) = 0;
    virtual void JustGoToTrapDoor(TrapDoor& trapDoor) = 0;
    virtual void ActiveScan(bool on) = 0;
    virtual void OutOfRangeLastItem() = 0;
    virtual void OutOfRangeLastInteractedItem() = 0;

    // Takes `item` to the hand or carry anchor; false (item left where it is) when something is held and
    // `item` is not used up. `fixedCoin` 0 draws the coin amount.
    virtual bool PickItem(PickableItem& item, int fixedCoin = 0) = 0;
    // Takes a loose item; a held item is tossed to where the loose one lay.
    virtual void PickVisibleItem(VisibleItem& pickItem) = 0;
    // The held item is thrown to the floor at `landAt` (world), where it lies as a loose item.
    virtual void TossHeldItem(Vector3 landAt) = 0;
    // Hands over the held item (detached), or null.
    virtual PickableItem* UseItem() = 0;
    virtual void Suffocated() = 0;
    virtual void GetScared(float dirX, float delay, bool jumpBack) = 0;

protected:
    AxisDir axisDir_{1, 1};
    Vector2 lookDir_{1, 0};
    Vector2 controlDir_{0, 0};
    Ref<Room> currentRoom_;
    bool hidden_ = false;
    bool isPickingItem_ = false;
    bool pepsi_ = false;
    bool inputFrozen_ = true;
    Ref<PickableItem> currentHoldItem_;
    Ref<Furniture> currentFurniture_;
    Vector2 boxSize_{0.8f, 0.5f};
};

}  // namespace sh
