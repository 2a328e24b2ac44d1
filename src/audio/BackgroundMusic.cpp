/*
 * Keeps one looping tune in audioSource and swaps it in a sequence that fades the old source to
 * silence, stops it, borrows a new one from the sound manager at volume zero and raises that.
 * Changes go through changeMusic, which keeps the handle in changeIE so that a newer request can
 * stop the older one.
 */
#include "audio/BackgroundMusic.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sh {

void BackgroundMusic::Awake() {
    const GameData* data = FindGameData(engine());
    if (!data) return;
    if (!chaseClip) chaseClip = data->chaseClip;
    if (bgClips.empty()) bgClips = data->bgClips;
}

void BackgroundMusic::PlayMusic(const AudioClipPtr& clip) {
    if (audioSource && audioSource->isPlaying() && audioSource->clip() == clip) return;
    changeMusic(clip);
}

void BackgroundMusic::PlayRandomBGMusic() {
    if (audioSource && audioSource->isPlaying() && audioSource->volume() > 0 &&
        std::find(bgClips.begin(), bgClips.end(), audioSource->clip()) != bgClips.end())
        return;
    if (bgClips.empty()) return;
    PlayMusic(bgClips[static_cast<std::size_t>(random().Range(0, static_cast<int>(bgClips.size())))]);
}

void BackgroundMusic::PlayChaseMusic() {
    changeMusic(chaseClip);
}

void BackgroundMusic::changeMusic(const AudioClipPtr& clip) {
    if (changeIE.valid()) StopSequence(changeIE);
    changeIE = StartSequence(IEchangeMusic(clip, 0.5f), "IEchangeMusic");
}

void BackgroundMusic::EndMusic() {
    StartSequence(IEEndMusic(1.5f), "IEEndMusic");
}

Task BackgroundMusic::IEchangeMusic(AudioClipPtr clip, float changeDuration) {
    // Volume units per second: 0.5 s gives 2, so a tune at 0.6 is silent after about 0.3 s.
    const float speed = 1.f / changeDuration;
    while (audioSource && audioSource->isPlaying() && audioSource->volume() > 0) {
        audioSource->SetVolume(Mathf::MoveTowards(audioSource->volume(), 0, speed * time().deltaTime()));
        co_await NextFrame{};
    }
    // Stopping makes the source idle for the manager's pool, which may hand the same one back for
    // the new clip.
    if (audioSource) audioSource->Stop();
    SoundManager* sm = SoundManager::instance(engine());
    audioSource = sm ? sm->PlaySfx(clip, 0, 0, true) : nullptr;
    // PlaySfx gives null when effects are off or the clip is missing, so there is nothing to fade
    // in.
    if (!audioSource) co_return;
    while (audioSource && sm && audioSource->volume() < sm->maxMusicVolume) {
        audioSource->SetVolume(
            Mathf::MoveTowards(audioSource->volume(), sm->maxMusicVolume, speed * time().deltaTime()));
        co_await NextFrame{};
    }
}

Task BackgroundMusic::IEEndMusic(float changeDuration) {
    const float speed = 1.f / changeDuration;
    // The source is left playing at zero, so the manager's pool still counts it as busy.
    while (audioSource && audioSource->isPlaying() && audioSource->volume() > 0) {
        audioSource->SetVolume(Mathf::MoveTowards(audioSource->volume(), 0, speed * time().deltaTime()));
        co_await NextFrame{};
    }
}

}  // namespace sh
