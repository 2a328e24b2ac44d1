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

class TrapDoor : public Furniture {
public:
    // Level data.
    int trapGroupId = 0;
    Ref<GameObject> plateObj;
    Ref<GameObject> maskObj;
    Ref<GameObject> behindAnchor;
    Ref<GameObject> frontAnchor;
    Ref<BoxCollider2D> trigger;

    // Run time.
    Ref<Room> nextRoom;
    std::shared_ptr<DoorStatus> thisStatus;
    bool autoGo = false;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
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
};

}  // namespace sh
