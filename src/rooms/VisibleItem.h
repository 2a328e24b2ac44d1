#pragma once
// An item lying loose in a room, shown by its avatar: part of the room template, or popped out of a bookcase
// or dropped by the player (then its record is among the room's popped-out records).
#include <memory>

#include "core/VisibleItemStatus.h"
#include "platform/FieldCodec.h"
#include "rooms/Furniture.h"

namespace sh {

class PickableItem;
class Collider2D;

class VisibleItem : public Furniture {
public:
    // Level data.
    Ref<PickableItem> avatar;
    Ref<Collider2D> col;
    LevelEvent onTakenEvt;

    std::shared_ptr<VisibleItemStatus> thisStatus;

    PickableItem* _avatar() const { return avatar.get(); }
    // For items that join a room at run time: the room and the player, before Import.
    void SetRoom(Room& room);

    // Throws this new loose item from `from` (world) in an arc onto the floor at `landAt`, run by `host`'s
    // sequences: drawn a step in front of the furniture while it flies, then it joins `room` where it lands.
    void ThrowInto(Room& room, Component& host, Vector3 from, Vector2 landAt);

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;
    void OutOfRange() override;
};

// A flashlight on the floor: taking it charges the battery; it is never carried, and stays in the room's
// list marked taken.
class VisibleFlashlight : public VisibleItem {
public:
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;
};

// A vitamin bottle on the floor: like the flashlight, but offered only while the player is hurt.
class VisibleVitaminBottle : public VisibleFlashlight {
public:
    bool CanInteract() const override;
    void Notifi(bool value) override;
};

}  // namespace sh
