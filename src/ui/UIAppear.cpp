#include "ui/UIAppear.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sh {

void UIAppear::Awake() {
    originPos = transform().localPosition();
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<CanvasGroup>();
}

void UIAppear::OnEnable() {
    // Appear() activating the object plays its own appearance; this one would only be replaced.
    if (!starting) Appear();
}

void UIAppear::OnDisable() {
    StopAllSequences();
    StopChannels();
}

void UIAppear::StopChannels() {
    for (auto& a : anims) a.Stop();
}

void UIAppear::SetOpacity(float a) {
    if (canvasGroup) canvasGroup->alpha = a;
}

float UIAppear::Opacity() const {
    return canvasGroup ? canvasGroup->alpha : 1.f;
}

void UIAppear::SetInteractable(bool v) {
    if (canvasGroup) canvasGroup->interactable = v;
}

void UIAppear::Appear(std::function<void()> appearedCallback, float appearedCallbackDelay) {
    if (!gameObject().activeSelf()) {
        starting = true;
        gameObject().SetActive(true);
        starting = false;
    }
    if (!gameObject().activeInHierarchy()) return;
    // A second appearance replaces the first rather than fighting it for the same values.
    StopAllSequences();
    StopChannels();
    StartSequence(AppearRoutine(std::move(appearedCallback), appearedCallbackDelay), "appear");
}

Task UIAppear::AppearRoutine(std::function<void()> appearedCallback, float appearedCallbackDelay) {
    SetOpacity(0);
    SetInteractable(false);
    for (const auto& a : anims) a.PlaceAtStart(transform());
    co_await RealSeconds(appearDelay);

    SetInteractable(true);
    onStartEvt.Invoke();
    for (auto& a : anims) {
        // A scale or turn starts from the channel's start value; a slide from wherever it stands.
        if (a.appearType != EAppearType::move) a.PlaceAtStart(transform());
        ApplyEase(a.TweenTo(transform(), Vector3{1, 1, 1}, Vector3{0, 0, 0}, originPos, duration), a.ease,
                  a.appearAC);
    }

    if (fading && duration > 0) {
        SetOpacity(0);
        // Twice the rate the duration asks for: opaque halfway through the motion.
        const float rate = 2.f / duration;
        double elapsed = 0;
        while (elapsed + 1e-5 < duration) {
            co_await NextFrame();
            const float dt = time().unscaledDeltaTime();
            elapsed += dt;
            SetOpacity(Mathf::MoveTowards(Opacity(), 1.f, rate * dt));
        }
    }
    SetOpacity(1);
    onFinishEvt.Invoke();

    co_await RealSeconds(appearedCallbackDelay);
    if (appearedCallback) appearedCallback();
}

void UIAppear::Close(std::function<void()> onClosedCallback, bool disable, float delay) {
    if (!gameObject().activeInHierarchy()) return;
    StopAllSequences();
    StartSequence(CloseRoutine(std::move(onClosedCallback), disable, delay), "close");
}

Task UIAppear::CloseRoutine(std::function<void()> onClosedCallback, bool disable, float delay) {
    co_await RealSeconds(delay);
    for (auto& a : anims) {
        a.Stop();
        // The closing easing has no custom curve: Unset runs linearly.
        a.TweenTo(transform(), a.startValue, a.startValue, originPos + a.startValue, closeDuration)
            .SetEase(a.closeEase);
    }

    if (fading && closeDuration > 0) {
        const float rate = 1.f / closeDuration;
        double elapsed = 0;
        while (elapsed + 1e-5 < closeDuration) {
            co_await NextFrame();
            const float dt = time().unscaledDeltaTime();
            elapsed += dt;
            SetOpacity(Mathf::MoveTowards(Opacity(), 0.f, rate * dt));
        }
        // The time is up: the channels end where they belong even if the deactivation below comes in the
        // frame before their last step.
        for (auto& a : anims)
            if (a.tweener) a.tweener->Kill(true);
    }
    SetOpacity(0);
    if (disable) gameObject().SetActive(false);
    if (onClosedCallback) onClosedCallback();
}

}  // namespace sh
