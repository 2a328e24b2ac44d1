#pragma once
// A fireplace that burns or lies cold when its room is shown, and flares up or goes out once, the first time
// a body walks past it. The toggle is saved and shown from then on, also after a restore.
#include <memory>
#include <vector>

#include "core/FurniteStatus.h"
#include "platform/Ref.h"
#include "rooms/Furniture.h"

namespace sh {

class AudioSource;
class Collider2D;
class GameObject;
class Light2D;

class LoSuoi : public Furniture {
public:
    // Level data.
    bool onFromStart = true;
    Ref<Light2D> lightSource;
    std::vector<Ref<GameObject>> fireObjs;  // the flames

    // Run time.
    Ref<AudioSource> audioSource;  // the fire's crackle while it burns
    bool on = false;
    bool triggered = false;
    std::shared_ptr<FurniteStatus> thisStatus;  // interacted: it has been toggled

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    bool CanInteract() const override { return false; }
    void Disable() override;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    // Shows the light and the flames exactly when burning, and keeps the crackle to match.
    void check();
};

}  // namespace sh
