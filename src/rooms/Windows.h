#pragma once
// A window: the outside view, the light falling in, the lightning's floor shapes and the rain loop. Never
// usable and keeps no record.
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Math.h"
#include "rooms/Furniture.h"

namespace sh {

class SpriteRenderer;
class Light2D;
class AudioSource;

class Windows : public Furniture {
public:
    // Level data.
    Color outsideNormalColor{1, 1, 1, 1};
    Color windowsLightNormalColor{0.6f, 0.7f, 1, 0.35f};
    Ref<SpriteRenderer> outsideSR;
    Ref<Light2D> windowsLight;
    std::vector<Ref<Light2D>> floorLights;
    float fadeSpeed = 5;  // strength per second

    // Run time.
    Ref<Light2D> floorLight;
    Color lightColor{1, 1, 1, 0};
    Ref<AudioSource> audioSource;
    float rainVolume = 0;  // the volume given at the last entry

    bool CanInteract() const override { return false; }
    void Disable() override;
    // The room is entered: start the rain at `volume` (0..1) unless it already plays here.
    void PlayerEnter(float volume);
    // angleId 0..2, strength 0..1. `soft`: the flash rises over flash::kPulseRise instead of at once.
    void ThunderStrike(int angleId, float strength, bool soft = false);
    // The strength shown now (rises during a soft pulse, then fades).
    float shownStrength() const { return shown; }

    void Start() override;
    void Update() override;

private:
    void ApplyStrike();
    float shown = 0;
    float riseSpeed = 0;  // strength per second while a soft pulse rises; 0 when not rising
};

}  // namespace sh
