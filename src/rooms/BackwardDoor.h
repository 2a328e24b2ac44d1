#pragma once
// The door on a room's left, back to the previous room, or in a trap room back to the trap door that leads
// here. Used by walking into it; it never offers the prompt.
#include <memory>

#include "rooms/Furniture.h"

namespace sh {

class TrapDoor;
class BoxCollider2D;
class Collider2D;

class BackwardDoor : public Furniture {
public:
    // Level data.
    Ref<GameObject> enterPivot;  // behind the door, where the player vanishes
    Ref<GameObject> exitPitvot;  // "exit pivot": in front of it, where the player stops
    Ref<BoxCollider2D> trigger;
    bool locked = false;

    // Run time.
    Ref<TrapDoor> connectedTrapDoor;
    bool autoGo = false;
    std::shared_ptr<FurniteStatus> thisStatus;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    bool CanInteract() const override { return false; }
    void Notifi(bool value) override;
    void OutOfRange() override {}

    Vector2 frontAnchor() const;
    Vector2 behindAnchor() const;
    void TrapDoorConnect(TrapDoor& trapDoor) { connectedTrapDoor = &trapDoor; }
    void Lock(bool value) { locked = value; }
    // The player has come in through this door.
    void PlayerAppear();

    void OnTriggerStay2D(Collider2D& other) override;

private:
    void playerGoThrough();
    Task appring(float seconds);
};

}  // namespace sh
