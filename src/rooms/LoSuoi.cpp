#include "rooms/LoSuoi.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"

namespace sh {

// The record decides, not the activation: a restored room is woken after its record is read, and showing
// the starting state then would light a fire the player had put out (or put out one it had lit).
void LoSuoi::OnEnable() {
    on = triggered ? !onFromStart : onFromStart;
    check();
}

// A new run stops every looping effect after the first rooms have woken; a burning fire crackles again.
void LoSuoi::Update() {
    if (!on) return;
    const AudioSource* s = audioSource.get();
    if (s && s->isPlaying()) return;
    audioSource = nullptr;
    check();
}

void LoSuoi::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = inStatus ? std::move(inStatus) : std::make_shared<FurniteStatus>();
    if (!thisStatus->interacted) return;
    triggered = true;
    on = !onFromStart;
    check();
}

void LoSuoi::OnTriggerEnter2D(Collider2D&) {
    if (triggered) return;
    triggered = true;
    if (!thisStatus) thisStatus = std::make_shared<FurniteStatus>();
    thisStatus->Interact();
    on = !on;
    check();
}

void LoSuoi::check() {
    if (Light2D* l = lightSource.get()) l->gameObject().SetActive(on);
    for (auto& f : fireObjs)
        if (GameObject* g = f.get()) g->SetActive(on);
    if (on && !audioSource && gameObject().activeInHierarchy()) {
        SoundManager* sm = SoundManager::instance(engine());
        const GameData* data = FindGameData(engine());
        if (sm && data)
            audioSource = sm->PlaySfxAPosition(data->loSuoiChay, transform().position().xy(), 0.8f, true);
    } else if (!on && audioSource) {
        if (AudioSource* s = audioSource.get()) s->Stop();
        audioSource = nullptr;
    }
}

void LoSuoi::Disable() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    audioSource = nullptr;
}

}  // namespace sh
