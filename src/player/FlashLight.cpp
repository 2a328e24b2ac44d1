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
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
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
    bateryVisualSize.y = 0.12f;
    if (!bateryOutlineSR && baterySR)
        if (Transform* parent = baterySR->transform().parent())
            bateryOutlineSR = parent->gameObject().GetComponent<SpriteRenderer>();
    if (!player) player = gameObject().GetComponentInParent<Player>();
}

void FlashLight::WriteRecord() {
    if (Player* p = player.get(); p && p->thisStatus()) {
        p->thisStatus()->flashLightOn = isOn;
        p->thisStatus()->flashLightBattety = battery;
    }
}

void FlashLight::SetBarWidth() {
    const float full = fullBatery();
    bateryVisualSize.x = full > 0 ? bateryVisualFullSize * battery / full : 0;
    // The bar's sprite is drawn at its full width; its scale shows the share left.
    if (SpriteRenderer* bar = baterySR.get())
        bar->transform().SetLocalScale(
            {bateryVisualFullSize > 0 ? bateryVisualSize.x / bateryVisualFullSize : 0, 1, 1});
}

void FlashLight::ApplyAngle() {
    const float dirX = player ? static_cast<float>(player->axisDir().x) : 1.f;
    angles = {0, 0, currentAngle * dirX};
    if (GameObject* r = root.get()) r->transform().SetLocalEulerAngles(angles);
}

void FlashLight::Turn(bool on) {
    if (isOn == on) return;
    isOn = on;
    GameRun* gp = GameRun::instance(engine());
    SoundManager* sound = SoundManager::instance(engine());
    if (on) {
        if (Light2D* l = beamLight.get()) {
            if (color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0) {
                color = l->color;
                originAlpha = l->color.a;
            }
            color.a = 0;
            l->color = color;
        }
        targetAngle = player ? player->lookDir().y * 20 : 0;
        ApplyAngle();
        SetBarWidth();
        if (sound && gp) sound->PlaySfx(gp->gameData().flashlightOn, 0, 0.5f);
    } else if (sound && gp) {
        sound->PlaySfx(gp->gameData().flashlightOff, 0, 0.5f);
    }
    WriteRecord();
    gameObject().SetActive(on && !playerDown);
}

void FlashLight::SetPlayerDown(bool down) {
    playerDown = down;
    gameObject().SetActive(isOn && !down);
}

void FlashLight::Charge(float value) {
    battery = std::min(fullBatery(), battery + value);
    if (Player* p = player.get(); p && p->thisStatus()) p->thisStatus()->flashLightBattety = battery;
    SetBarWidth();
}

void FlashLight::FullyCharge() {
    battery = fullBatery();
    if (Player* p = player.get(); p && p->thisStatus()) p->thisStatus()->flashLightBattety = battery;
    SetBarWidth();
}

void FlashLight::Import(float value) {
    battery = std::min(fullBatery(), std::max(0.f, value));
}

void FlashLight::Restart() {
    battery = 0;
    if (!player) player = gameObject().GetComponentInParent<Player>();
    dying = false;
    if (Player* p = player.get())
        p->TurnFlashLight(false, false);
    else
        gameObject().SetActive(false);
}

void FlashLight::ActiveMaskInteraction(bool value) {
    const auto mode = value ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::None;
    for (SpriteRenderer* sr : {flashLightSR.get(), baterySR.get(), bateryOutlineSR.get()})
        if (sr) sr->maskInteraction = mode;
}

void FlashLight::OnDisable() {
    // Switching off, hiding or a revive cut the flicker short: its sequence is gone, so is the flag, and
    // the beam must not stay dark.
    if (!dying) return;
    dying = false;
    if (Light2D* l = beamLight.get()) l->SetEnabled(true);
}

void FlashLight::LateUpdate() {
    if (!isOn || dying) return;
    if (battery <= 0) {
        // Still on with nothing left (a flicker was cut): flicker and switch off now.
        StartBatteryDeath();
        return;
    }
    const float dt = time().deltaTime();
    if (Light2D* l = beamLight.get(); l && color.a < originAlpha) {
        color.a = Mathf::Lerp(color.a, originAlpha, dt * 10);
        l->color = color;
    }
    targetAngle = player ? player->lookDir().y * 20 : 0;
    currentAngle = SmoothDamp(currentAngle, targetAngle, rotateVel, 0.15f, dt);
    ApplyAngle();
    battery -= dt;
    if (battery <= 0) {
        StartBatteryDeath();
        return;
    }
    if (Player* p = player.get(); p && p->thisStatus()) p->thisStatus()->flashLightBattety = battery;
    SetBarWidth();
}

void FlashLight::StartBatteryDeath() {
    battery = 0;
    WriteRecord();
    SetBarWidth();
    dying = true;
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
    dying = false;
    // A flashlight picked up meanwhile refilled it: the light stays on.
    if (battery > 0) co_return;
    if (Player* p = player.get())
        p->TurnFlashLight(false, false);
    else
        Turn(false);
}

}  // namespace sh
