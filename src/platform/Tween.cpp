/*
 * Eases values over time: a tween captures its start value when it first runs, then writes
 * interpolated values until its loops are used up. The Tweens functions build a Tween from a
 * capture callback and an apply callback and hand it to the target engine's TweenEngine.
 * TweenEngine::Update drives Advance, Kill ends a tween early, and both end in Finish. The
 * callbacks may hold raw pointers, so the target's shared handle is checked before they run. Ended
 * tweens stay listed, inactive, until Update sweeps them out.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/StateDigest.h"
#include "platform/Transform.h"

namespace sh {

Tween::Tween(std::shared_ptr<ObjectHandle> targetHandle, float durationSeconds, std::function<void()> capture,
             std::function<void(float)> applyFn)
    : target(std::move(targetHandle)),
      duration(durationSeconds),
      captureStart(std::move(capture)),
      apply(std::move(applyFn)) {}

// The tween goes inactive before the callback runs, so a completion that kills this same tween has
// no further effect. Moving the callback to a local releases its captures once it returns.
void Tween::Finish(bool callComplete) {
    if (!active) return;
    active = false;
    if (callComplete && onComplete) {
        auto fn = std::move(onComplete);
        fn();
    }
}

// With complete, any remaining delay and loops are skipped. If the target is gone, the tween ends
// without touching it or calling the completion.
void Tween::Kill(bool complete) {
    if (!active) return;
    if (complete && target && target->alive) {
        // A tween killed before its first step has not captured anything yet, and apply would work
        // from unset values.
        if (!started) {
            started = true;
            captureStart();
        }
        apply(Eased(1.f));
        Finish(true);
    } else {
        Finish(false);
    }
}

bool Tween::Advance(const Time& t) {
    if (!active) return false;
    if (!target || !target->alive) {
        Finish(false);
        return false;
    }
    float dt = unscaled ? t.unscaledDeltaTime() : t.deltaTime();
    if (delayLeft > 0) {
        delayLeft -= dt;
        if (delayLeft > 0) return true;
        // Only the part of the frame after the delay counts: with 0.1 s left and a 0.25 s frame,
        // delayLeft becomes -0.15 and the tween advances 0.15 s.
        dt = -delayLeft;
        delayLeft = 0;
    }
    if (!started) {
        started = true;
        captureStart();
    }
    elapsed += dt;
    // One long frame may cover several loops. With duration 0.5, three loops and elapsed 1.2, the
    // end is applied twice and the third pass stands at 0.2 / 0.5 = 0.4.
    for (;;) {
        float p = duration <= 0 ? 1.f : std::min(1.f, elapsed / duration);
        apply(Eased(forward ? p : 1.f - p));
        if (p < 1.f) return true;
        // A negative count never reaches 0, so it repeats forever; a count of 0 ends after one
        // pass, just as 1 does.
        if (loopsLeft > 0) --loopsLeft;
        if (loopsLeft == 0) {
            Finish(true);
            return false;
        }
        // Next loop: keep the overshoot.
        elapsed = duration <= 0 ? 0 : elapsed - duration;
        if (loopType == LoopType::Yoyo) forward = !forward;
        // With no duration each pass ends at once, so an endless tween would never leave this
        // loop; it does one pass per call instead.
        if (duration <= 0) return true;
        if (elapsed <= 0) {
            apply(Eased(forward ? 0.f : 1.f));
            return true;
        }
    }
}

TweenPtr TweenEngine::Add(TweenPtr t) {
    // Update skips tweens stamped with the current frame, so a new one first advances on a later
    // frame.
    t->createdFrame = time.frameCount();
    tweens.push_back(t);
    return t;
}

void TweenEngine::Update() {
    // Callbacks may add tweens and reallocate the vector, hence the fixed count, access by index
    // and a copied pointer that keeps the tween alive. Erasing waits until the loop is over so
    // that indices stay valid.
    const std::size_t n = tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens[i];
        if (t->createdFrame == time.frameCount()) continue;
        t->Advance(time);
    }
    std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive(); });
}

// Matches by handle, so a component's tweens are separate from its game object's. Killed tweens
// are left in the list, which lets a callback call this while Update is looping.
int TweenEngine::KillTarget(const Object& target, bool complete) {
    int count = 0;
    const auto& h = target.objectHandle();
    // Only the tweens there were when the kill began: a completion may start the next tween on the same
    // target, and that one is meant to run.
    const std::size_t existing = tweens.size();
    for (std::size_t i = 0; i < existing; ++i) {
        TweenPtr t = tweens[i];
        if (t->IsActive() && t->targetHandle() == h) {
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

std::size_t TweenEngine::ActiveCount() const {
    return std::count_if(tweens.begin(), tweens.end(), [](const TweenPtr& t) { return t->IsActive(); });
}

// Values go in by list order, so the order in which tweens were added matters. A null target fails
// the first cast and is written as a null Component.
void TweenEngine::Digest(StateDigest& d) const {
    d.Value(ActiveCount());
    for (const TweenPtr& t : tweens) {
        if (!t->IsActive()) continue;
        const Object* target = t->targetHandle() ? t->targetHandle()->object : nullptr;
        if (auto* go = dynamic_cast<const GameObject*>(target))
            d.Target(go);
        else
            d.Target(dynamic_cast<const Component*>(target));
        d.Value(t->Duration());
        d.Value(t->Elapsed());
        d.Value(t->DelayLeft());
    }
}

namespace Tweens {
namespace {
TweenEngine& EngineOf(const GameObject& o) {
    return o.engine().tweens();
}

// Interpolates a Vector3 value read by `get` at start and written by `set`.
TweenPtr Vec3Tween(GameObject& owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                   std::function<Vector3(Vector3 start)> end, float duration) {
    // Both lambdas copy these pointers, so apply reads what the capture wrote; Vector3 values
    // captured directly would be separate copies.
    auto start = std::make_shared<Vector3>();
    auto finish = std::make_shared<Vector3>();
    auto tw = std::make_shared<Tween>(
        owner.objectHandle(), duration,
        [=] {
            *start = get();
            *finish = end(*start);
        },
        [=](float e) {
            set({Mathf::LerpUnclamped(start->x, finish->x, e), Mathf::LerpUnclamped(start->y, finish->y, e),
                 Mathf::LerpUnclamped(start->z, finish->z, e)});
        });
    return EngineOf(owner).Add(tw);
}

Vector3 RotationEnd(Vector3 start, Vector3 to, RotateMode mode) {
    switch (mode) {
        case RotateMode::Fast:
            // The end is an offset from the start and is not wrapped: from 350 to 10 the
            // difference is +20, so the end is 370 and the turn does not run back through 340
            // degrees.
            return {start.x + Mathf::DeltaAngle(start.x, to.x), start.y + Mathf::DeltaAngle(start.y, to.y),
                    start.z + Mathf::DeltaAngle(start.z, to.z)};
        case RotateMode::FastBeyond360:
            return to;
        case RotateMode::LocalAxisAdd:
            return start + to;
    }
    return to;
}
}  // namespace

TweenPtr Move(Transform& t, Vector3 to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); },
        [to](Vector3) { return to; }, duration);
}
TweenPtr MoveX(Transform& t, float to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->position(); },
        [tr](Vector3 v) {
            // Only x comes from the tween. The other axes are read afresh at each step, so a MoveY
            // running at the same time is not overwritten with values from the start.
            Vector3 p = tr->position();
            tr->SetPosition({v.x, p.y, p.z});
        },
        [to](Vector3 s) {
            return Vector3{to, s.y, s.z};
        },
        duration);
}
TweenPtr MoveY(Transform& t, float to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->position(); },
        [tr](Vector3 v) {
            Vector3 p = tr->position();
            tr->SetPosition({p.x, v.y, p.z});
        },
        [to](Vector3 s) {
            return Vector3{s.x, to, s.z};
        },
        duration);
}
TweenPtr LocalMove(Transform& t, Vector3 to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); },
        [to](Vector3) { return to; }, duration);
}
TweenPtr LocalMoveX(Transform& t, float to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->localPosition(); },
        [tr](Vector3 v) {
            Vector3 p = tr->localPosition();
            tr->SetLocalPosition({v.x, p.y, p.z});
        },
        [to](Vector3 s) {
            return Vector3{to, s.y, s.z};
        },
        duration);
}
TweenPtr LocalMoveY(Transform& t, float to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->localPosition(); },
        [tr](Vector3 v) {
            Vector3 p = tr->localPosition();
            tr->SetLocalPosition({p.x, v.y, p.z});
        },
        [to](Vector3 s) {
            return Vector3{s.x, to, s.z};
        },
        duration);
}
// RotationEnd runs when the tween starts, so the way round depends on the angles after any delay.
TweenPtr Rotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->eulerAngles(); }, [tr](Vector3 v) { tr->SetEulerAngles(v); },
        [to, mode](Vector3 s) { return RotationEnd(s, to, mode); }, duration);
}
TweenPtr LocalRotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->localEulerAngles(); },
        [tr](Vector3 v) { tr->SetLocalEulerAngles(v); },
        [to, mode](Vector3 s) { return RotationEnd(s, to, mode); }, duration);
}
TweenPtr Scale(Transform& t, Vector3 to, float duration) {
    Transform* tr = &t;
    return Vec3Tween(
        t.gameObject(), [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); },
        [to](Vector3) { return to; }, duration);
}
TweenPtr Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
}

// The tween is held under the component's own handle, so Kill on the Transform does not reach it.
// The result can be null, so check it before chaining setters.
TweenPtr Fade(Component& c, float toAlpha, float duration) {
    auto* f = dynamic_cast<Fadable*>(&c);
    if (!f) {
        c.log().Warning("fade asked of " + c.name() + ", which has no opacity");
        return nullptr;
    }
    return Float(
        c, [f] { return f->GetAlpha(); }, [f](float a) { f->SetAlpha(a); }, toAlpha, duration);
}

TweenPtr Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
               float duration) {
    auto start = std::make_shared<float>(0.f);
    auto tw = std::make_shared<Tween>(
        target.objectHandle(), duration, [=] { *start = get(); },
        [=](float e) { set(Mathf::LerpUnclamped(*start, to, e)); });
    GameObject* go = dynamic_cast<GameObject*>(&target);
    // A target that is not a GameObject must be a Component; otherwise this reference cast throws
    // std::bad_cast before the tween is added.
    if (!go) go = &dynamic_cast<Component&>(target).gameObject();
    return EngineOf(*go).Add(tw);
}

int Kill(Transform& t, bool complete) {
    return EngineOf(t.gameObject()).KillTarget(t.gameObject(), complete);
}
int Kill(Component& c, bool complete) {
    return EngineOf(c.gameObject()).KillTarget(c, complete);
}
}  // namespace Tweens

}  // namespace sh
