#include "rooms/Windows.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GamePlay.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/SpriteRenderer.h"

namespace sh {

void Windows::Start() {
    for (auto& l : floorLights)
        if (l) l->gameObject().SetActive(false);
}

void Windows::PlayerEnter(float volume) {
    rainVolume = volume;
    if (audioSource) return;
    GamePlay* gp = GamePlay::instance(engine());
    SoundManager* sm = SoundManager::instance(engine());
    if (!gp || !sm) return;
    Vector3 p = transform().position();
    audioSource = sm->PlaySfxAPosition(gp->gameData().rain, {p.x, p.y}, volume, true);
}

void Windows::Disable() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    audioSource = nullptr;
}

void Windows::ThunderStrike(int angleId, float strength) {
    if (angleId >= 0 && angleId < static_cast<int>(floorLights.size())) floorLight = floorLights[angleId];
    lightColor.a = strength;
    if (Light2D* w = windowsLight.get()) w->color = lightColor;
    if (Light2D* f = floorLight.get()) {
        f->color = lightColor;
        f->gameObject().SetActive(true);
    }
    if (SpriteRenderer* o = outsideSR.get()) o->color = {1, 1, 1, 1};
}

void Windows::Update() {
    if (lightColor.a <= 0) return;
    lightColor.a = std::max(0.f, lightColor.a - fadeSpeed * time().deltaTime());
    if (Light2D* f = floorLight.get()) {
        f->color = lightColor;
        if (lightColor.a <= 0) f->gameObject().SetActive(false);
    }
    if (Light2D* w = windowsLight.get())
        w->color = lightColor.a > windowsLightNormalColor.a ? lightColor : windowsLightNormalColor;
    if (lightColor.a <= 0)
        if (SpriteRenderer* o = outsideSR.get()) o->color = outsideNormalColor;
}

}  // namespace sh
