/*
 * Keeps a bulb's record apart from the brightness it shows: Refresh turns the record into
 * targetAlpha, and Update moves the light's alpha toward it. Flash overrides the sprite and the
 * target without touching the record, so a later Refresh brings the recorded state back. Awake has
 * to run before Init, because it reads the light's own colour and peak alpha, which Init scales.
 */
#include "rooms/LightBulb.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/SpriteRenderer.h"
#include "rooms/FlashSafety.h"

namespace sh {

void LightBulb::Awake() {
    if (Light2D* l = lightSource.get()) {
        lightColor = l->color;
        peakAlpha = l->color.a;
    }
    if (SpriteRenderer* g = glow.get()) glowAlpha = g->color.a;
}

void LightBulb::Init(std::shared_ptr<LightBulbStatus> status) {
    if (status) {
        thisStatus = std::move(status);
        CircuitBreak(thisStatus->circuitBreak);
        // A restored bulb starts at its saved brightness, without fading in.
        lightColor.a = targetAlpha * peakAlpha;
        if (Light2D* l = lightSource.get()) l->color = lightColor;
        return;
    }
    thisStatus = std::make_shared<LightBulbStatus>();
    TurnTheLight(initOn, false);
    lightColor.a = targetAlpha * peakAlpha;
    if (Light2D* l = lightSource.get()) l->color = lightColor;
}

void LightBulb::ShowSprite(bool lit) {
    if (SpriteRenderer* sr = lightBulbSR.get()) {
        const std::string& name = lit ? onSpr : offSpr;
        if (!name.empty()) sr->SetSprite(name);
    }
}

void LightBulb::Refresh() {
    const bool lit = isOn();
    ShowSprite(lit);
    targetAlpha = lit ? 1.f : 0.f;
    if (GameObject* d = dust.get()) d->SetActive(lit);
}

void LightBulb::PlayFlicker() {
    GameRun* gp = GameRun::instance(engine());
    SoundManager* sm = SoundManager::instance(engine());
    if (gp && sm && !gp->gameData().lightFlickers.empty())
        sm->PlayRndSfx(0, 0.3f, gp->gameData().lightFlickers);
}

void LightBulb::TurnTheLight(bool on, bool playSound) {
    if (!thisStatus) thisStatus = std::make_shared<LightBulbStatus>();
    // A broken bulb stores this too but stays dark, since isOn needs both on and an unbroken
    // circuit.
    thisStatus->on = on;
    Refresh();
    if (playSound) PlayFlicker();
}

void LightBulb::Flash(bool on) {
    ShowSprite(on);
    // Reduce flashing: a flicker only dips a lit bulb and barely lifts a dark one.
    if (flash::ReduceFlashing(engine())) {
        const float base = isOn() ? 1.f : 0.f;
        // Were the strength 0.3, a lit bulb would swing between 1 and 0.7, and a dark one between
        // 0.3 and 0.
        targetAlpha = on ? std::max(base, flash::kReducedStrength) : base * (1 - flash::kReducedStrength);
    } else {
        targetAlpha = on ? 1.f : 0.f;
    }
    if (on) PlayFlicker();
}

void LightBulb::CircuitBreak(bool yes) {
    if (!thisStatus) thisStatus = std::make_shared<LightBulbStatus>();
    thisStatus->circuitBreak = yes;
    Refresh();
}

void LightBulb::Ruin(float oldPosX, float posX) {
    if (!thisStatus || thisStatus->circuitBreak) return;
    const float x = transform().position().x;
    // Only the lower end belongs to the interval: a sweep between 2 and 5, either way, breaks a
    // bulb at 2 but not one at 5. A sweep of no length breaks none.
    const bool hit = posX >= oldPosX ? (x >= oldPosX && x < posX) : (x >= posX && x < oldPosX);
    if (hit) CircuitBreak(true);
}

void LightBulb::Update() {
    Light2D* l = lightSource.get();
    if (!l) return;
    const float goal = targetAlpha * peakAlpha;
    const float step = fadeSpeed * time().deltaTime();
    float& a = lightColor.a;
    // The clamp stops the fade at its goal: with fadeSpeed 8 and a 0.05 second frame the step is
    // 0.4, so 0.6 rises to a goal of 0.8 and not to 1.
    a = a < goal ? std::min(goal, a + step) : std::max(goal, a - step);
    l->color = lightColor;
    if (SpriteRenderer* g = glow.get()) g->color.a = peakAlpha > 0 ? a / peakAlpha * glowAlpha : 0;
}

}  // namespace sh
