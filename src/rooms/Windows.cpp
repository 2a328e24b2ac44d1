/*
 * Shows lightning on one window and loops the rain sound there. ThunderStrike sets a target
 * strength in lightColor.a, Update moves the shown strength up to it in a soft pulse and then
 * fades it to 0, and ApplyStrike turns the shown strength into colours. PlayerEnter starts the
 * rain and Disable stops it.
 */
#include "rooms/Windows.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/SpriteRenderer.h"
#include "rooms/FlashSafety.h"

namespace sh {

void Windows::Start() {
    for (auto& l : floorLights)
        if (l) l->gameObject().SetActive(false);
}

void Windows::PlayerEnter(float volume) {
    rainVolume = volume;
    // Rain already playing goes on at its old volume; only rainVolume takes the new one.
    if (audioSource) return;
    GameRun* gp = GameRun::instance(engine());
    SoundManager* sm = SoundManager::instance(engine());
    if (!gp || !sm) return;
    Vector3 p = transform().position();
    audioSource = sm->PlaySfxAPosition(gp->gameData().rain, {p.x, p.y}, volume, true, 18);
    // Windows of one room must not play the rain in step.
    if (AudioSource* a = audioSource.get(); a && a->clip())
        a->SetTime(engine().effectsRandom().Range(0.f, a->clip()->length()));
}

void Windows::Disable() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    // Cleared so that the next PlayerEnter starts the rain again.
    audioSource = nullptr;
}

void Windows::ThunderStrike(int angleId, float strength, bool soft) {
    // The new strike may use another floor shape, so the old one goes dark first.
    if (Light2D* old = floorLight.get()) old->gameObject().SetActive(false);
    if (angleId >= 0 && angleId < static_cast<int>(floorLights.size())) floorLight = floorLights[angleId];
    lightColor.a = strength;
    // A hard flash sets 0, which also ends a soft rise still under way.
    riseSpeed = soft ? strength / flash::kPulseRise : 0;
    if (!soft) shown = strength;
    if (Light2D* f = floorLight.get()) f->gameObject().SetActive(true);
    ApplyStrike();
}

void Windows::ApplyStrike() {
    Color c = lightColor;
    c.a = shown;
    if (Light2D* f = floorLight.get()) f->color = c;
    // A strike never darkens the window below its usual light.
    if (Light2D* w = windowsLight.get())
        w->color = shown > windowsLightNormalColor.a ? c : windowsLightNormalColor;
    if (SpriteRenderer* o = outsideSR.get()) {
        // Full white is reached at a strength of 0.4. At 0.3, k is 0.75, and a channel of 0.2
        // becomes 0.8.
        const float k = std::min(1.f, shown * 2.5f);
        o->color = {outsideNormalColor.r + (1 - outsideNormalColor.r) * k,
                    outsideNormalColor.g + (1 - outsideNormalColor.g) * k,
                    outsideNormalColor.b + (1 - outsideNormalColor.b) * k, outsideNormalColor.a};
    }
}

void Windows::Update() {
    if (riseSpeed > 0) {
        shown = std::min(lightColor.a, shown + riseSpeed * time().deltaTime());
        if (shown >= lightColor.a) riseSpeed = 0;
        ApplyStrike();
        // The fade waits until the rise has reached its target.
        return;
    }
    if (lightColor.a <= 0) return;
    // At the default fadeSpeed of 5, a strength of 0.5 is gone in 0.1 s.
    lightColor.a = std::max(0.f, lightColor.a - fadeSpeed * time().deltaTime());
    shown = lightColor.a;
    ApplyStrike();
    if (lightColor.a > 0) return;
    if (SpriteRenderer* o = outsideSR.get()) o->color = outsideNormalColor;
    if (Light2D* w = windowsLight.get()) w->color = windowsLightNormalColor;
    if (Light2D* f = floorLight.get()) f->gameObject().SetActive(false);
}

}  // namespace sh
