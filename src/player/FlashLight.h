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

class FlashLight : public Component {
public:
    // Level data.
    float bateryVisualFullSize = 0.6f;  // the bar's width at a full battery, world units
    Ref<Light2D> beamLight;
    Ref<SpriteRenderer> flashLightSR;
    Ref<SpriteRenderer> baterySR;
    Ref<GameObject> root;                 // tilts the beam
    Ref<SpriteRenderer> bateryOutlineSR;  // the bar's parent when left empty

    // Run time.
    Ref<Player> player;
    Vector3 angles{0, 0, 0};
    float targetAngle = 0, currentAngle = 0;  // beam tilt, degrees
    float originAlpha = 0;
    Color color{0, 0, 0, 0};
    Vector2 bateryVisualSize{0.6f, 0.12f};
    bool isOn = false;
    float battery = 0;  // seconds of light left
    float rotateVel = 0;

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
    bool dying = false;
    bool playerDown = false;
};

}  // namespace sh
