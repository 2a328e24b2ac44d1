#pragma once
// The door on a room's left, back to the previous room, or in a trap room back to the trap door that leads
// here. Used by walking into it; it never offers the prompt.
#include <memory>

#include "rooms/Furniture.h"

namespace sh {

class TrapDoor;
class BoxCollider2D;
class Collider2D;

// What the level data tunes on a backward door.
struct BackwardDoorDef {
    bool locked = false;  // shut; the first room's is locked when the run is laid out
};

class BackwardDoor : public Furniture {
public:
    BackwardDoorDef def;

    // Parts of the template (level data).
    Ref<GameObject> enterPivot;  // behind the door, where the player vanishes
    Ref<GameObject> exitPitvot;  // "exit pivot": in front of it, where the player stops
    Ref<BoxCollider2D> trigger;

    // In a trap room, the trap door that leads here.
    TrapDoor* connectedTrapDoor() const { return connectedTrap.get(); }

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    bool CanInteract() const override { return false; }
    void Notifi(bool value) override;
    void OutOfRange() override {}

    Vector2 frontAnchor() const;
    Vector2 behindAnchor() const;
    void TrapDoorConnect(TrapDoor& trapDoor) { connectedTrap = &trapDoor; }
    void Lock(bool value) { def.locked = value; }
    // The player has come in through this door.
    void PlayerAppear();

    void OnTriggerStay2D(Collider2D& other) override;

private:
    void playerGoThrough();
    Task appring(float seconds);

    Ref<TrapDoor> connectedTrap;
    bool autoGo = false;
    std::shared_ptr<FurniteStatus> thisStatus;
};

}  // namespace sh
