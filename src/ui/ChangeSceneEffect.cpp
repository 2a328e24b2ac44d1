/*
 * Fades a cover image in, runs a callback at full opacity and fades out again. LoadScene is a Play
 * whose callback swaps root objects through SwitchTo. Play wakes the objects and replaces a fade
 * under way; if that one had not yet covered fully, its callback is dropped. The coroutine sets
 * opacity and input blocking together through SetAlpha.
 */
#include "ui/ChangeSceneEffect.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Time.h"

namespace sh {

void ChangeSceneEffect::Awake() {
    if (!image) image = gameObject().GetComponentInChildren<Image>(true);
    if (!isPlaying) SetAlpha(0, false);
}

void ChangeSceneEffect::SetAlpha(float a, bool blocking) {
    if (Image* i = image.get()) {
        i->color.a = a;
        i->raycastTarget = blocking;
    }
}

void ChangeSceneEffect::LoadScene(int sceneId) {
    Play(1, 1, [this, sceneId] { SwitchTo(sceneId); });
}

void ChangeSceneEffect::SwitchTo(int sceneId) {
    if (sceneId < 0 || sceneId >= static_cast<int>(scenes.size())) return;
    // The old root goes off before the new one comes on. When both are the same scene it therefore
    // ends up active; in the reverse order it would stay hidden.
    if (currentSceneId >= 0 && currentSceneId < static_cast<int>(scenes.size()))
        if (GameObject* old = scenes[currentSceneId].get()) old->SetActive(false);
    currentSceneId = sceneId;
    if (GameObject* now = scenes[sceneId].get()) now->SetActive(true);
}

void ChangeSceneEffect::Play(float duration, float duration1, std::function<void()> fullBlindCallback) {
    gameObject().SetActive(true);
    if (Image* i = image.get()) i->gameObject().SetActive(true);
    StopAllSequences();
    StartSequence(play(duration, duration1, std::move(fullBlindCallback)), "changeScene");
}

Task ChangeSceneEffect::play(float duration, float duration1, std::function<void()> fullBlindCallback) {
    isPlaying = true;
    // A cover asked for while one is still up goes on from where that one stands.
    float a = image ? image->color.a : 0;
    SetAlpha(a, true);
    // A cover that is already opaque skips this loop, and its callback runs without waiting a
    // frame.
    while (a < 1) {
        co_await NextFrame{};
        // With a duration of 2, a frame of 0.5 s adds 0.25. A zero duration covers on the next
        // frame and avoids the division, and the clamp ends the loop at exactly 1.
        a = duration > 0 ? std::min(1.f, a + time().unscaledDeltaTime() / duration) : 1;
        SetAlpha(a, true);
    }
    if (fullBlindCallback) fullBlindCallback();
    while (a > 0) {
        co_await NextFrame{};
        a = duration1 > 0 ? std::max(0.f, a - time().deltaTime() / duration1) : 0;
        SetAlpha(a, a >= 0.5f);
    }
    isPlaying = false;
    // The cover's own object goes to sleep; this one keeps running so the next request finds it awake.
    if (Image* i = image.get(); i && &i->gameObject() != &gameObject()) i->gameObject().SetActive(false);
}

}  // namespace sh
