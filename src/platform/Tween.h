#pragma once
// Tweens: a value of a target eased from its current value to an end value over a duration.
// A tween starts counting on the frame after it is made (after its delay), reads its start value then,
// and dies silently with its target. Scaled tweens stop while the time scale is 0; unscaled ones go on.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sh {

class Transform;
class Component;
class Time;
class StateDigest;

enum class LoopType { Restart, Yoyo };
enum class RotateMode {
    Fast,           // shortest way round
    FastBeyond360,  // the literal end angle, may turn more than once
    LocalAxisAdd,   // end = start + the given angles
};

// A component whose opacity a fade tween can drive (sprites, images, texts, canvas groups).
class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class Tween {
public:
    Tween(std::shared_ptr<ObjectHandle> target, float duration, std::function<void()> captureStart,
          std::function<void(float eased)> apply);
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    // A custom easing curve (progress in [0, 1] to eased progress); it replaces the named ease.
    Tween& SetEaseCurve(std::function<float(float)> curve) {
        customEase = std::move(curve);
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delayLeft = seconds;
        return *this;
    }
    // True: counts unscaled time, so it runs while the game is paused.
    Tween& SetUnscaled(bool value = true) {
        unscaled = value;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }
    // loops: how many times the tween plays (-1 forever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loopsLeft = loops;
        loopType = type;
        return *this;
    }
    // Stops the tween; with complete, jumps to the end value and calls the completion first.
    void Kill(bool complete = false);
    bool IsActive() const { return active; }
    float Duration() const { return duration; }
    float Elapsed() const { return elapsed; }
    float DelayLeft() const { return delayLeft; }

    // Engine use: advances by the frame's time; returns false once finished.
    bool Advance(const Time& time);
    std::int64_t createdFrame = 0;
    const std::shared_ptr<ObjectHandle>& targetHandle() const { return target; }

private:
    void Finish(bool callComplete);
    float Eased(float p) const { return customEase ? customEase(p) : EaseValue(ease, p); }

    std::shared_ptr<ObjectHandle> target;
    float duration;
    std::function<void()> captureStart;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::function<float(float)> customEase;
    Ease ease = Ease::OutQuad;
    float delayLeft = 0, elapsed = 0;
    int loopsLeft = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false, started = false, active = true, forward = true;
};

using TweenPtr = std::shared_ptr<Tween>;

class TweenEngine {
public:
    explicit TweenEngine(const Time& time) : time(time) {}
    TweenPtr Add(TweenPtr t);
    void Update();
    // Kills every tween of the target object; returns how many.
    int KillTarget(const Object& target, bool complete = false);
    std::size_t ActiveCount() const;
    // The live tweens: how many, their targets and how far each has come.
    void Digest(StateDigest& d) const;

private:
    const Time& time;
    std::vector<TweenPtr> tweens;
};

// The tween kinds. Transform tweens target the transform's game object.
namespace Tweens {
TweenPtr Move(Transform& t, Vector3 to, float duration);
TweenPtr MoveX(Transform& t, float to, float duration);
TweenPtr MoveY(Transform& t, float to, float duration);
TweenPtr LocalMove(Transform& t, Vector3 to, float duration);
TweenPtr LocalMoveX(Transform& t, float to, float duration);
TweenPtr LocalMoveY(Transform& t, float to, float duration);
TweenPtr Rotate(Transform& t, Vector3 toAngles, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr LocalRotate(Transform& t, Vector3 toAngles, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr Scale(Transform& t, Vector3 to, float duration);
TweenPtr Scale(Transform& t, float to, float duration);
// The component must be Fadable; otherwise nothing is made and null is returned.
TweenPtr Fade(Component& fadable, float toAlpha, float duration);
// A free float value owned by `target`.
TweenPtr Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
               float duration);
int Kill(Transform& t, bool complete = false);
int Kill(Component& c, bool complete = false);
}  // namespace Tweens

}  // namespace sh
