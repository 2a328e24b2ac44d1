#pragma once
// The door on a room's left, back to the previous room, or in a trap room back to the trap door that leads
// here. Used by walking into it; it never offers the prompt.
#include <memory>
#include <optional>

#include "rooms/Furniture.h"

namespace sh {

class TrapDoor;
class BoxCollider2D;
class Collider2D;

// What the level data tunes on a backward door.
struct BackwardDoorDef {
    bool locked = false;  // shut when the run starts (the first room's is locked as the run is laid out)
};

class BackwardDoor : public Furniture {
public:
    BackwardDoorDef def;

    // Parts of the template (level data).
    Ref<GameObject> enterPivot;  // behind the door, where the player vanishes
    Ref<GameObject> exitPitvot;  // "exit pivot": in front of it, where the player stops
    Ref<BoxCollider2D> trigger;

    // In a trap room, the trap door that leads here.
    TrapDoor* connectedTrapDoor() const { return connectedTrapDoor_.get(); }

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus_; }
    bool CanInteract() const override { return false; }
    void Notifi(bool value) override;
    void OutOfRange() override {}

    Vector2 frontAnchor() const;
    Vector2 behindAnchor() const;
    void TrapDoorConnect(TrapDoor& trapDoor) { connectedTrapDoor_ = &trapDoor; }
    void Lock(bool value) { locked_ = value; }
    // Shut now: the level data's lock until Lock is called.
    bool locked() const { return locked_.value_or(def.locked); }
    // The player has come in through this door.
    void PlayerAppear();

    void OnTriggerStay2D(Collider2D& other) override;

private:
    void playerGoThrough();
    Task appring(float seconds);

    Ref<TrapDoor> connectedTrapDoor_;
    bool autoGo_ = false;
    std::shared_ptr<FurniteStatus> thisStatus_;
    std::optional<bool> locked_;  // empty until Lock is called
};

}  // namespace sh
