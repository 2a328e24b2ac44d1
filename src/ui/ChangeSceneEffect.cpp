#include "ui/ChangeSceneEffect.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Time.h"

namespace sh {

void ChangeSceneEffect::Awake() {
    if (!image) image = gameObject().GetComponent<Image>();
    if (!isPlaying) SetAlpha(0);
}

void ChangeSceneEffect::SetAlpha(float a) {
    if (Image* i = image.get()) {
        i->color.a = a;
        i->raycastTarget = a >= 0.5f;
    }
}

void ChangeSceneEffect::Play(float duration, float duration1, std::function<void()> fullBlindCallback) {
    gameObject().SetActive(true);
    StopAllSequences();
    StartSequence(play(duration, duration1, std::move(fullBlindCallback)), "changeScene");
}

Task ChangeSceneEffect::play(float duration, float duration1, std::function<void()> fullBlindCallback) {
    isPlaying = true;
    float a = image ? image->color.a : 0;
    SetAlpha(a);
    if (Image* i = image.get()) i->raycastTarget = true;
    while (a < 1) {
        co_await NextFrame{};
        a = duration > 0 ? std::min(1.f, a + time().unscaledDeltaTime() / duration) : 1;
        SetAlpha(a);
        if (Image* i = image.get()) i->raycastTarget = true;
    }
    if (fullBlindCallback) fullBlindCallback();
    while (a > 0) {
        co_await NextFrame{};
        a = duration1 > 0 ? std::max(0.f, a - time().unscaledDeltaTime() / duration1) : 0;
        SetAlpha(a);
    }
    isPlaying = false;
}

}  // namespace sh
