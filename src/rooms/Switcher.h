#pragma once
// A lever of a steel door's lock system: thrown once, it opens the room's exit door a second later.
#include "rooms/LockPart.h"

namespace sh {

class Switcher : public LockPart {
public:
    // Level data: the lever's two positions.
    Ref<GameObject> closeObj;
    Ref<GameObject> openObj;
    LevelEvent onSwitchEvt;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;

private:
    void unlockDoor();
    void ShowPosition(bool thrown);
};

}  // namespace sh
