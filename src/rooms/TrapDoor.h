#pragma once
// A side door of a main room into a trap room of its group. The link is drawn once, when the room is made,
// from the free trap rooms of the group, and kept in the door's record for the rest of the run.
#include <functional>
#include <memory>

#include "core/DoorStatus.h"
#include "rooms/Furniture.h"

namespace sh {

class MonsterBase;
class BoxCollider2D;
class Collider2D;

// What the level data tunes on a trap door.
struct TrapDoorDef {
    int trapGroupId = 0;  // the trap group whose free rooms the link is drawn from
};

class TrapDoor : public Furniture {
public:
    TrapDoorDef def;

    // Parts of the template (level data).
    Ref<GameObject> plateObj;
    Ref<GameObject> maskObj;
    Ref<GameObject> behindAnchor;
    Ref<GameObject> frontAnchor;
    Ref<BoxCollider2D> trigger;

    // The trap room this door leads to, linked when the door is made or restored.
    Room* nextRoom() const { return nextRoom_.get(); }

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus_; }
    bool CanInteract() const override { return false; }
    void Notifi(bool value) override;
    void Interact() override;
    void Enable() override;
    void Disable() override;

    Vector2 frontPos() const;
    Vector2 behindPos() const;
    void MonsterGoThrough(MonsterBase& monster, std::function<void()> finishedCallback);
    void PlayerGoBack(PlayerHands& player);

    void OnTriggerStay2D(Collider2D& other) override;

private:
    void playerGoThrough();
    Task appring(float seconds);

    Ref<Room> nextRoom_;
    std::shared_ptr<DoorStatus> thisStatus_;
    bool autoGo_ = false;
};

}  // namespace sh
