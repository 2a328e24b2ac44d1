/*
 * Moves objects along a parabola, one step per frame, to a fixed point or into a parent that may
 * itself be moving. JumpTo and MoveTo check the speed ratio and start the matching coroutine on
 * the host; progress t then runs from 0 to 1 and the final pose is set exactly before onFinished
 * is called. Objects are held as Ref and tested again after each wait, since they may be destroyed
 * between frames.
 */
#include "core/GameCore.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"

namespace sh {

namespace {

// A sum of float frame steps can land a hair under 1 and cost a whole extra frame.
constexpr float kArrived = 1.f - 1e-5f;

// Parameters are taken by value because the coroutine outlives the call that starts it. The
// reference tr points into the object, so after each wait the object must be tested before tr is
// used.
Task JumpSequence(Engine* engine, Ref<GameObject> object, Vector2 p, std::function<void()> onFinished,
                  float speedRatio, float v0Y, float rotateSpeed, bool detachParent) {
    Transform& tr = object->transform();
    if (detachParent) tr.SetParent(nullptr, true);
    tr.SetLocalEulerAngles({0, 0, 0});
    const Vector2 s = tr.position().xy();
    Vector3 angles = tr.eulerAngles();
    if (s.x == p.x || !(speedRatio > 0)) {
        // No horizontal distance to time the motion by (or no speed): land on the next frame.
        co_await NextFrame{};
    } else {
        float t = 0;
        while (t < kArrived) {
            if (!object) co_return;
            float dt = engine->time().deltaTime();
            t += dt * 2 * speedRatio;
            float x = s.x + (p.x - s.x) * t;
            // At t = 0 this gives s.y and at t = 1 it gives p.y, whatever v0Y is. For a level jump
            // from 0 with v0Y = 8 it is 4t - 4t², which peaks at 1 when t = 0.5.
            float y = s.y + 0.5f * v0Y * t + (p.y - s.y - 0.5f * v0Y) * t * t;
            tr.SetPosition({x, y, 0});
            if (rotateSpeed != 0) {
                angles.z += rotateSpeed * dt;
                tr.SetEulerAngles(angles);
            }
            co_await NextFrame{};
        }
    }
    if (!object) co_return;
    // The last step rarely ends exactly at t = 1, so the landing point is set outright.
    tr.SetPosition({p.x, p.y, 0});
    // Only the sign of x is kept, so a mirrored object stays mirrored: (-0.5, 0.5, 1) becomes (-1,
    // 1, 1).
    if (detachParent) tr.SetLocalScale({Mathf::Sign(tr.localScale().x), 1, 1});
    if (rotateSpeed == 0) tr.SetEulerAngles({0, 0, 0});
    if (onFinished) onFinished();
}

Task MoveSequence(Engine* engine, Ref<GameObject> object, Ref<GameObject> anchor,
                  std::function<void()> onFinished, float speedRatio) {
    Transform& tr = object->transform();
    tr.SetParent(nullptr, true);
    tr.SetLocalEulerAngles({0, 0, 0});
    const Vector2 s = tr.position().xy();
    Vector2 q = anchor ? anchor->transform().position().xy() : s;
    float t = 0;
    while (t < kArrived) {
        if (!object) co_return;
        // An anchor that went away leaves the object at the last place it was seen.
        if (anchor) q = anchor->transform().position().xy();
        // Clamped so that the last step ends on the anchor: at ratio 2 with frames of 0.1 s, t
        // goes 0.4, 0.8, 1.
        t = std::min(1.f, t + engine->time().deltaTime() * 2 * speedRatio);
        float x = s.x + (q.x - s.x) * t;
        // The fixed 3 sets the upward start; a hop between equal heights rises 0.75 at its middle.
        float y = s.y + 3 * t + (q.y - s.y - 3) * t * t;
        tr.SetPosition({x, y, 0});
        co_await NextFrame{};
    }
    if (!object) co_return;
    // If the anchor is gone by now, the object stays without a parent where the curve ended, and
    // onFinished still runs.
    if (anchor) {
        tr.SetParent(&anchor->transform(), false);
        tr.SetLocalPosition({0, 0, 0});
    }
    tr.SetLocalScale({Mathf::Sign(tr.localScale().x), 1, 1});
    tr.SetEulerAngles({0, 0, 0});
    if (onFinished) onFinished();
}

}  // namespace

SequenceHandle GameCore::JumpTo(Component& host, Transform& transform, Vector2 pos,
                                std::function<void()> onFinished, float speedRatio, float v0Y,
                                float rotateSpeed, bool detachParent) {
    // The negated test also catches NaN. The ratio is passed on unchanged, because JumpSequence
    // has its own branch for it.
    if (!(speedRatio > 0))
        host.log().Error("GameCore.JumpTo: speedRatio must be above 0, got " + std::to_string(speedRatio) +
                         "; " + transform.gameObject().name + " lands at once");
    return host.StartSequence(JumpSequence(&host.engine(), &transform.gameObject(), pos,
                                           std::move(onFinished), speedRatio, v0Y, rotateSpeed, detachParent),
                              "JumpTo");
}

SequenceHandle GameCore::MoveTo(Component& host, Transform& transform, Transform& parent,
                                std::function<void()> onFinished, float speedRatio) {
    if (!(speedRatio > 0)) {
        host.log().Error("GameCore.MoveTo: speedRatio must be above 0, got " + std::to_string(speedRatio) +
                         "; using 2");
        // A ratio of 0 would never advance t and the hop would never end, so a usable value
        // replaces it.
        speedRatio = 2;
    }
    return host.StartSequence(MoveSequence(&host.engine(), &transform.gameObject(), &parent.gameObject(),
                                           std::move(onFinished), speedRatio),
                              "MoveTo");
}

std::string GameCore::RemoveCloneText(const std::string& origin) {
    // With no bracket, find gives npos and substr returns the whole name. "Key(Clone)" becomes
    // "Key"; a space before the bracket would stay.
    return origin.substr(0, origin.find('('));
}

}  // namespace sh
