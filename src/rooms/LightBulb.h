#pragma once
// One bulb of a room: its saved on and broken state, its look and its light, which fades toward the target
// brightness each frame.
#include <memory>
#include <string>

#include "core/LightBulbStatus.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class SpriteRenderer;
class Light2D;
class GameObject;

class LightBulb : public Component {
public:
    // Level data.
    bool initOn = true;
    std::string onSpr, offSpr;  // sprite names
    Ref<SpriteRenderer> lightBulbSR;
    Ref<GameObject> dust;
    Ref<Light2D> lightSource;
    float fadeSpeed = 8;  // brightness per second
    // A warm unlit halo over the wall (and the cone under a ceiling bulb): the multiplied light alone turns
    // amber into green on the cold wallpaper. Its alpha follows the light's brightness.
    Ref<SpriteRenderer> glow;

    // Run time.
    float targetAlpha = 0;
    Color lightColor;
    std::shared_ptr<LightBulbStatus> thisStatus;

    bool isOn() const { return thisStatus && thisStatus->on && !thisStatus->circuitBreak; }
    void Init(std::shared_ptr<LightBulbStatus> status);
    void Refresh();
    void TurnTheLight(bool on, bool playSound = false);
    void Flash(bool on);
    void CircuitBreak(bool yes);
    // Breaks the bulb when its x lies in the interval a monster swept, from oldPosX to posX.
    void Ruin(float oldPosX, float posX);

    void Awake() override;
    void Update() override;

private:
    void ShowSprite(bool lit);
    void PlayFlicker();
    float peakAlpha = 1;
    float glowAlpha = 1;
};

}  // namespace sh
