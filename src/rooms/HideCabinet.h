#pragma once
// A wardrobe the player can step into. Inside, the player is hidden (no attack reaches it, doors leave it
// alone, the room goes dark) until it steps out or its air runs out, which pushes it out of breath. A cabinet
// with a jack-in-the-box springs a scare instead and is spent.
#include <memory>

#include "core/DoorStatus.h"
#include "platform/Sequence.h"
#include "rooms/Furniture.h"

namespace sh {

class SkeletonAnimation;

class HideCabinet : public Furniture {
public:
    HideCabinet() { furnitureDef.noticeDistance = 2.4f; }

    // Level data.
    bool hasJackInside = false;
    float maxHideDuration = 5;        // seconds of air inside
    Ref<GameObject> dongObj;          // closed
    Ref<GameObject> moObj;            // open
    Ref<GameObject> moToangObj;       // thrown wide open by the jack
    Ref<SkeletonAnimation> skeleton;  // the player seen inside
    Ref<GameObject> notifiAnchor;
    Ref<GameObject> jackObj;
    LevelEvent onInteractEvt;

    // Run time.
    float hideTimeRemain = 0;  // seconds of air left; 0 when nobody is inside
    std::shared_ptr<DoorStatus> thisStatus;

    // 0 closed, 1 open, 2 wide open; setting the current value does nothing.
    int openStatus() const { return _openStatus; }
    void SetOpenStatus(int value);

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    void Notifi(bool value) override;
    void Interact() override;
    void Uninteract() override;
    void OutOfRange() override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Task interact();
    Task uninteract();
    float HalfHideTime() const;
    int _openStatus = -1;
    bool leaving = false;
    bool promptPending = false;
};

}  // namespace sh
