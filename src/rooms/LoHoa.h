#pragma once
// A flower vase that falls from its stand and shatters the first time a body walks by; it stays broken for
// the rest of the run.
#include <memory>

#include "core/FurniteStatus.h"
#include "platform/Ref.h"
#include "rooms/Furniture.h"

namespace sh {

class Collider2D;
class GameObject;
class ParticleEmitter;
class Transform;

class LoHoa : public Furniture {
public:
    static constexpr float kFallSpeedRatio = 1.25f;
    static constexpr float kSpinSpeed = 180;  // degrees per second

    // Level data.
    Ref<ParticleEmitter> breakPS;  // the shards
    Ref<GameObject> target;        // where the vase lands

    // Run time.
    bool triggered = false;
    std::shared_ptr<FurniteStatus> thisStatus;  // interacted: the vase has fallen

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    bool CanInteract() const override { return false; }

    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void fall();
    void disappear();
    // The visual leaves the stand for the room, upright and hidden.
    void LayToRest();
};

}  // namespace sh
