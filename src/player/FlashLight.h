#pragma once
// The player's flashlight: a cone light in front of the character that follows the look direction, with a
// battery that drains only while on and is drawn as a small bar. Its object is active exactly while on.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Light2D;
class SpriteRenderer;
class Player;
class Transform;
class GameObject;

// What the level data tunes on the flashlight.
struct FlashLightDef {
    // The bar's width at a full battery, world units: its sprite is drawn that wide; 0 hides the bar.
    float bateryVisualFullSize = 0.6f;
};

class FlashLight : public Component {
public:
    FlashLightDef def;

    // Parts of the template (level data).
    Ref<Light2D> beamLight;
    Ref<SpriteRenderer> flashLightSR;
    Ref<SpriteRenderer> baterySR;
    Ref<GameObject> root;                 // tilts the beam
    Ref<SpriteRenderer> bateryOutlineSR;  // the bar's parent when left empty

    // ---- run-time state ----
    // Switched on (also while the lamp is out of sight with the player down).
    bool isOn() const { return isOn_; }
    // Seconds of light left.
    float battery() const { return battery_; }

    // GameData.fullBatteryTime, seconds.
    float fullBatery() const;

    // Only through Player::TurnFlashLight.
    void Turn(bool on);
    // Adds seconds of light, capped at a full battery; the record follows.
    void Charge(float value);
    void FullyCharge();
    // Resuming a run: the battery only, no switch and no record write.
    void Import(float battery);
    // Every wake-up: empty and off.
    void Restart();
    void ActiveMaskInteraction(bool value);
    // The player is knocked down or dead: the lamp, its beam and its bar are out of sight until he is up
    // again (they hang where his hand was while standing); the switch and the battery keep.
    void SetPlayerDown(bool down);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void StartBatteryDeath();
    void WriteRecord();
    void SetBarWidth();
    void ApplyAngle();
    Task batteryDeath();

    Ref<Player> player_;
    Ref<SpriteRenderer> outline_;  // bateryOutlineSR, or the bar's parent
    Vector3 angles_{0, 0, 0};
    float targetAngle_ = 0, currentAngle_ = 0;  // beam tilt, degrees
    float rotateVel_ = 0;                       // of the tilt's smoothing, degrees/s
    float originAlpha_ = 0;                     // the beam's brightness as laid out
    Color color_{0, 0, 0, 0};                   // the beam's colour; its alpha fades in after a switch on
    bool isOn_ = false;
    float battery_ = 0;  // seconds of light left
    bool dying_ = false;
    bool playerDown_ = false;
};

}  // namespace sh
