/*
 * Runs a battery-fed lamp whose object is shown while it is switched on and the player is up.
 * LateUpdate fades the beam in, tilts it after the look direction and drains the battery by the
 * frame time. At zero charge a short sequence plays and then asks the player to switch off, unless
 * a refill came in between. The switch and the charge are mirrored into the player's status
 * record, when there is one.
 */
#include "player/FlashLight.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/SpriteRenderer.h"
#include "player/Player.h"

namespace sh {

namespace {

// Critically damped approach of `target` (the usual game smoothing), `velocity` carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower bound keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends on it with zero velocity, so the beam does not swing
    // over.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

float FlashLight::fullBatery() const {
    if (GameRun* gp = GameRun::instance(engine())) return static_cast<float>(gp->gameData().fullBatteryTime);
    return 90;
}

void FlashLight::Awake() {
    outline_ = bateryOutlineSR;
    if (!outline_ && baterySR)
        if (Transform* parent = baterySR->transform().parent())
            outline_ = parent->gameObject().GetComponent<SpriteRenderer>();
    if (!player_) player_ = gameObject().GetComponentInParent<Player>();
}

void FlashLight::WriteRecord() {
    if (Player* p = player_.get(); p && p->thisStatus()) {
        p->thisStatus()->flashLightOn = isOn_;
        p->thisStatus()->flashLightBattety = battery_;
    }
}

void FlashLight::SetBarWidth() {
    // With 45 of 90 seconds left the x scale is 0.5; a full time or bar size of zero gives 0 and
    // avoids the division.
    const float full = fullBatery();
    // The bar's sprite is drawn at its full width; its scale shows the share left.
    if (SpriteRenderer* bar = baterySR.get())
        bar->transform().SetLocalScale(
            {full > 0 && def.bateryVisualFullSize > 0 ? battery_ / full : 0, 1, 1});
}

void FlashLight::ApplyAngle() {
    // The tilt takes the sign of the facing: 20 degrees become -20 when the player faces left.
    const float dirX = player_ ? static_cast<float>(player_->axisDir().x) : 1.f;
    angles_ = {0, 0, currentAngle_ * dirX};
    if (GameObject* r = root.get()) r->transform().SetLocalEulerAngles(angles_);
}

void FlashLight::Turn(bool on) {
    // A repeated call plays no sound and leaves the record and the object as they are.
    if (isOn_ == on) return;
    isOn_ = on;
    GameRun* gp = GameRun::instance(engine());
    SoundManager* sound = SoundManager::instance(engine());
    if (on) {
        if (Light2D* l = beamLight.get()) {
            // An all-zero colour means the laid-out one has not been read yet. It must be taken
            // before the light's alpha is overwritten below, or the fade would have no brightness
            // to return to.
            if (color_.r == 0 && color_.g == 0 && color_.b == 0 && color_.a == 0) {
                color_ = l->color;
                originAlpha_ = l->color.a;
            }
            color_.a = 0;
            l->color = color_;
        }
        targetAngle_ = player_ ? player_->lookDir().y * 20 : 0;
        ApplyAngle();
        SetBarWidth();
        if (sound && gp) sound->PlaySfx(gp->gameData().flashlightOn, 0, 0.5f);
    } else if (sound && gp) {
        sound->PlaySfx(gp->gameData().flashlightOff, 0, 0.5f);
    }
    WriteRecord();
    // Switched on while the player is down, the lamp stays inactive until SetPlayerDown(false).
    gameObject().SetActive(on && !playerDown_);
}

void FlashLight::SetPlayerDown(bool down) {
    playerDown_ = down;
    gameObject().SetActive(isOn_ && !down);
}

void FlashLight::Charge(float value) {
    // With a full battery of 90, charging 30 onto 80 ends at 90.
    battery_ = std::min(fullBatery(), battery_ + value);
    if (Player* p = player_.get(); p && p->thisStatus()) p->thisStatus()->flashLightBattety = battery_;
    SetBarWidth();
}

void FlashLight::FullyCharge() {
    battery_ = fullBatery();
    if (Player* p = player_.get(); p && p->thisStatus()) p->thisStatus()->flashLightBattety = battery_;
    SetBarWidth();
}

void FlashLight::Import(float value) {
    battery_ = std::min(fullBatery(), std::max(0.f, value));
}

void FlashLight::Restart() {
    // Emptied before the switch-off, so that a lamp that was on records a charge of 0.
    battery_ = 0;
    if (!player_) player_ = gameObject().GetComponentInParent<Player>();
    dying_ = false;
    if (Player* p = player_.get())
        p->TurnFlashLight(false, false);
    else
        gameObject().SetActive(false);
}

void FlashLight::ActiveMaskInteraction(bool value) {
    const auto mode = value ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::None;
    for (SpriteRenderer* sr : {flashLightSR.get(), baterySR.get(), outline_.get()})
        if (sr) sr->maskInteraction = mode;
}

void FlashLight::OnDisable() {
    // Switching off, hiding or a revive cut the flicker short: its sequence is gone, so is the flag, and
    // the beam must not stay dark.
    if (!dying_) return;
    dying_ = false;
    if (Light2D* l = beamLight.get()) l->SetEnabled(true);
}

void FlashLight::LateUpdate() {
    // While the battery death plays, tilt, fade and drain stand still, and no second sequence is
    // started.
    if (!isOn_ || dying_) return;
    if (battery_ <= 0) {
        // Still on with nothing left (a flicker was cut): flicker and switch off now.
        StartBatteryDeath();
        return;
    }
    const float dt = time().deltaTime();
    if (Light2D* l = beamLight.get(); l && color_.a < originAlpha_) {
        // Closes a share of the remaining gap, about a sixth at 60 frames per second, so the fade
        // is quick at first and then slows.
        color_.a = Mathf::Lerp(color_.a, originAlpha_, dt * 10);
        l->color = color_;
    }
    targetAngle_ = player_ ? player_->lookDir().y * 20 : 0;
    currentAngle_ = SmoothDamp(currentAngle_, targetAngle_, rotateVel_, 0.15f, dt);
    ApplyAngle();
    battery_ -= dt;
    if (battery_ <= 0) {
        StartBatteryDeath();
        return;
    }
    if (Player* p = player_.get(); p && p->thisStatus()) p->thisStatus()->flashLightBattety = battery_;
    SetBarWidth();
}

void FlashLight::StartBatteryDeath() {
    battery_ = 0;
    WriteRecord();
    SetBarWidth();
    // Set before the sequence starts, since LateUpdate relies on it to stay out of the way.
    dying_ = true;
    StartSequence(batteryDeath(), "batterydeath");
}

Task FlashLight::batteryDeath() {
    Light2D* l = beamLight.get();
    for (int i = 0; i < 3; ++i) {
        if (l) l->SetEnabled(false);
        co_await Seconds{0.1f};
        if (l) l->SetEnabled(true);
    }
    co_await Seconds{0.1f};
    // Cleared before the switch-off, which deactivates the object and can lead into OnDisable.
    dying_ = false;
    // A flashlight picked up meanwhile refilled it: the light stays on.
    if (battery_ > 0) co_return;
    // Going through the player also tells its idle and move states that the lamp is off.
    if (Player* p = player_.get())
        p->TurnFlashLight(false, false);
    else
        Turn(false);
}

}  // namespace sh
