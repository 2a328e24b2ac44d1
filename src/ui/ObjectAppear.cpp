/*
 * Awake records the resting position, angles and opacity, and AppearRoutine later animates towards
 * them from a starting look. Showing the object and calling Appear directly both lead there, and a
 * new Appear replaces one still running.
 */
#include "ui/ObjectAppear.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace sh {

void ObjectAppear::Awake() {
    obj = &transform();
    if (!sr) sr = gameObject().GetComponent<SpriteRenderer>();
    originPos = transform().localPosition();
    originAngles = transform().eulerAngles();
    if (sr) originAlpha = sr->color.a;
}

void ObjectAppear::OnEnable() {
    if (playOnShow && !starting) Appear();
}

void ObjectAppear::OnDisable() {
    StopAllSequences();
    StopChannels();
}

void ObjectAppear::StopChannels() {
    for (auto& a : anims) a.Stop();
    if (alphaTween) alphaTween->Kill(false);
    alphaTween.reset();
}

void ObjectAppear::Appear(std::function<void()> appearedCallback, float appearedCallbackDelay) {
    if (!gameObject().activeSelf()) {
        // Activating the object runs OnEnable, which would start a second Appear without the
        // callback; the flag holds it back.
        starting = true;
        gameObject().SetActive(true);
        starting = false;
    }
    // Under an inactive parent nothing starts, and the callback is dropped.
    if (!gameObject().activeInHierarchy()) return;
    StopSequence(apr);
    StopChannels();
    const float delay = randomDelay ? random().Range(0.f, appearDelay) : appearDelay;
    apr = StartSequence(AppearRoutine(delay, std::move(appearedCallback), appearedCallbackDelay), "appear");
}

Task ObjectAppear::AppearRoutine(float delay, std::function<void()> appearedCallback,
                                 float appearedCallbackDelay) {
    const bool fade = fading && sr;
    // The starting look is set before the delay, or the object would show at rest first.
    if (fade) sr->color.a = 0;
    for (const auto& a : anims) a.PlaceAtStart(transform());
    co_await RealSeconds(delay);

    onStartEvt.Invoke();
    // The sprite's fade runs in game time, the motion in real time.
    if (fade && sr) {
        alphaTween = Tweens::Fade(*sr, originAlpha, duration);
        if (alphaTween) alphaTween->SetEase(Ease::InQuad);
    }
    for (auto& a : anims)
        ApplyEase(a.TweenTo(transform(), scaleTarget, originAngles, originPos, duration), a.ease, a.appearAC);
    // With delay 0.2, duration 0.5 and callback delay 0.1, the start event comes at 0.2, the
    // finish event at 0.7 and the callback at 0.8 real seconds.
    co_await RealSeconds(duration);
    onFinishEvt.Invoke();
    co_await RealSeconds(appearedCallbackDelay);
    if (appearedCallback) appearedCallback();
}

}  // namespace sh
