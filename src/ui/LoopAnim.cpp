/*
 * Starts an endless sequence on each enable that tweens to `to` and back to `from`, on either the
 * scale or the opacity. The running half is held in tweener, so OnDisable can kill it.
 */
#include "ui/LoopAnim.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace sh {

void LoopAnim::OnEnable() {
    StartSequence(Loop(), "loop");
}

void LoopAnim::OnDisable() {
    if (tweener) tweener->Kill(false);
    tweener.reset();
}

Component* LoopAnim::FadeTarget() const {
    if (spriteRenderer) return spriteRenderer.get();
    for (const auto& c : gameObject().components())
        if (c->alive() && dynamic_cast<Fadable*>(c.get())) return c.get();
    return nullptr;
}

Task LoopAnim::Loop() {
    if (loopType == ELoop::scaling) {
        co_await Seconds(delay);
        transform().SetLocalScale(Vector3{from, from, from});
        for (;;) {
            tweener = Tweens::Scale(transform(), to, startDuration);
            ApplyEase(*tweener, startEase, startAC);
            co_await WaitTween(tweener);
            tweener = Tweens::Scale(transform(), from, endDuration);
            ApplyEase(*tweener, endEase, endAC);
            co_await WaitTween(tweener);
        }
    }
    // Reached for fading alone, as the scaling loop above has no exit; `delay` plays no part here.
    Component* target = FadeTarget();
    if (!target) {
        log().Warning(name() + ": LoopAnim fading has nothing to fade");
        co_return;
    }
    // Replaces the `from` of the level data with the target's present opacity: starting at 0.8
    // with `to` at 0.2, it blinks 0.8, 0.2, 0.8.
    from = dynamic_cast<Fadable*>(target)->GetAlpha();
    for (;;) {
        tweener = Tweens::Fade(*target, to, startDuration);
        ApplyEase(*tweener, startEase, startAC);
        co_await WaitTween(tweener);
        tweener = Tweens::Fade(*target, from, endDuration);
        ApplyEase(*tweener, endEase, endAC);
        co_await WaitTween(tweener);
    }
}

}  // namespace sh
