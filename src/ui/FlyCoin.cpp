/*
 * Moves a pooled coin from a start point to a target and pays its value at the end of the flight.
 * Fly places and shows the coin, then starts the fly() sequence: a real-time delay, a short burst
 * in a random direction, a homing flight, and last the payment, the sound and the hiding.
 */
#include "ui/FlyCoin.h"

#include <cmath>
#include <numbers>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace sh {

namespace {
constexpr float kSpeed = 10;      // world units per real second
constexpr float kArrival = 0.1f;  // world units
constexpr float kBurst = 0.5f;    // seconds of game time
}  // namespace

void FlyCoin::Fly(int value, Vector2 origin, GameObject& target, float delay, bool save) {
    transform().SetPosition({origin.x, origin.y, 0});
    gameObject().SetActive(true);
    // Stays true through the delay as well, until fly() has paid, so it marks a coin still in use
    // even before it moves.
    isFlying = true;
    StartSequence(fly(value, origin, Ref<GameObject>(&target), delay, save), "fly coin");
}

Vector2 FlyCoin::TargetWorld(const GameObject& target) {
    // A counter on the screen canvas is followed where it is drawn, so the coin lands on it at any aspect.
    if (const RectTransform* rt = target.GetComponent<RectTransform>(); rt && rt->canvas())
        if (Renderer* r = engine().GetSystem<Renderer>()) return r->ScreenToWorld(rt->ScreenPosition());
    // Anything not on a canvas, or with no renderer to convert its screen place, is aimed at by
    // its transform position.
    const Vector3 p = target.transform().position();
    return {p.x, p.y};
}

Task FlyCoin::fly(int value, Vector2 origin, Ref<GameObject> target, float delay, bool save) {
    co_await RealSeconds{delay};
    // A random direction in radians. With the distance below, 90 degrees and 0.5 end the burst
    // half a unit along y from the origin.
    const float angle = random().Range(-180.f, 180.f) * std::numbers::pi_v<float> / 180.f;
    const float distance = random().Range(0.f, 1.f);
    TweenPtr burst = Tweens::Move(
        transform(), {origin.x + std::cos(angle) * distance, origin.y + std::sin(angle) * distance, 0},
        kBurst);
    burst->SetEase(Ease::OutQuint);
    co_await WaitTween{burst};
    // The target is looked up and measured anew each frame, so a moving one is followed. If it
    // disappears the loop ends and the coins are still paid.
    while (GameObject* t = target.get()) {
        const Vector3 p = transform().position();
        const Vector2 to = TargetWorld(*t);
        const Vector2 d{to.x - p.x, to.y - p.y};
        const float left = std::sqrt(d.x * d.x + d.y * d.y);
        // Leaving here also keeps the division by `left` below away from zero.
        if (left <= kArrival) break;
        // At 0.016 s a frame the coin moves 0.16 units; the cap at `left` stops it from
        // overshooting. Unscaled time keeps this part going when game time is slowed or stopped.
        const float step = std::min(left, kSpeed * time().unscaledDeltaTime());
        transform().SetPosition({p.x + d.x / left * step, p.y + d.y / left * step, p.z});
        co_await NextFrame{};
    }
    if (GameManager* gm = GameManager::instance(engine()))
        if (gm->userData()) gm->userData()->AddCoin(value, save);
    if (SoundManager* sm = SoundManager::instance(engine()))
        if (GameRun* gp = GameRun::instance(engine())) sm->PlaySfx(gp->gameData().getCoin, 0, 0.8f);
    // The coin is released only after the payment, because its value lives in this sequence alone.
    isFlying = false;
    gameObject().SetActive(false);
}

}  // namespace sh
