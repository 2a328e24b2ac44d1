// The bot's way past the hazards that stand still in a room: it walks round a bone fire by the free side of
// the floor, and it crosses a black hand's line only when the hand has just turned away from the depth
// where the bot waits - what a player times by watching the hand rise and fall.
#include <cmath>
#include <vector>

#include "run/Bot.h"

namespace sh {

namespace {
// Half the strip of floor the hand's reach sweeps, with the bot's own half-width and a little to spare.
constexpr float kHandStrip = 1.25f;
// How far from the hand's line the bot stops to time its crossing: just outside the strip, so that the
// crossing is over before the hand is back.
constexpr float kHandWait = 1.6f;
// Depth between the bot and a hand moving away from it that leaves time to cross.
constexpr float kHandClear = 0.9f;
// Beyond this depth a hand moving away is near its far end and soon back: wait for the next sweep.
constexpr float kHandJustGone = 1.8f;
// The bot's body reaches this far either side of its x, and this high above its feet.
constexpr float kHalfWidth = 0.45f, kBodyDepth = 0.5f;
constexpr float kFireMargin = 0.3f;
// How near a fire the bot turns aside to pass it.
constexpr float kFireApproach = 1.0f;

// Main rooms stand at y 0 and trap rooms at y 30; their floors span 2.1 to 5.4 below that.
float FloorMid(float y) {
    return std::round(y / 30) * 30 - 3.75f;
}

struct Span {
    float lo, hi;
    bool Has(float v) const { return v >= lo && v <= hi; }
};

// Where the bot's feet would put its body in the fire, with a margin.
Span FireX(const HazardFact& f) {
    const float half = f.size.x / 2 + kHalfWidth + kFireMargin;
    return {f.position.x - half, f.position.x + half};
}
Span FireY(const HazardFact& f) {
    return {f.position.y - f.size.y / 2 - kBodyDepth - kFireMargin,
            f.position.y + f.size.y / 2 + kFireMargin};
}

bool InAnyFire(const GameState& s, Vector2 at) {
    for (const HazardFact& f : s.hazards)
        if (FireX(f).Has(at.x) && FireY(f).Has(at.y)) return true;
    return false;
}
}  // namespace

bool Bot::MindTheHazards(Engine& engine, const GameState& s) {
    if (s.playerState == "hide" || s.goingThroughDoor) {
        crossingHand = false;
        return false;
    }
    const Vector2 me = s.playerPosition;
    const bool hasTarget = taskIndex < tasks.size();
    const Vector2 target = hasTarget ? Vector2{tasks[taskIndex].at.x, tasks[taskIndex].at.y - 0.6f} : me;

    // ---- the black hand's line, once the crossing has begun: straight on, whatever lies beyond ----
    const MonsterFact* hand = nullptr;
    if (!IgnoresKind("BlackHand"))
        for (const auto& m : s.monsters)
            if (m.kind == "BlackHand") hand = &m;
    if (!hand) {
        handSeen = crossingHand = false;
    } else {
        if (handSeen && std::abs(hand->position.y - handLastY) > 1e-4f)
            handDirY = hand->position.y > handLastY ? 1 : -1;
        handLastY = hand->position.y;
        handSeen = true;
    }
    const float dx = hand ? me.x - hand->position.x : 0;
    if (hand && crossingHand) {
        if (dx * static_cast<float>(crossDir) > kHandStrip + 0.2f) {
            crossingHand = false;
        } else {
            Keys(engine, crossDir > 0, crossDir < 0, false, false);
            return true;
        }
    }

    // ---- fires: out of one at once, round one ahead by the side of the floor it leaves free ----
    const std::vector<HazardFact> noFires;
    for (const HazardFact& f : IgnoresKind("BoneFire") ? noFires : s.hazards) {
        const Span fx = FireX(f), fy = FireY(f);
        const bool ahead =
            hasTarget && (fx.Has(target.x) || (target.x - f.position.x) * (me.x - f.position.x) < 0);
        const bool near = me.x > fx.lo - kFireApproach && me.x < fx.hi + kFireApproach;
        if (!fy.Has(me.y) || !(fx.Has(me.x) || (near && ahead))) continue;
        const bool goFront = f.position.y > FloorMid(f.position.y);
        Keys(engine, false, false, !goFront, goFront);
        return true;
    }

    // ---- the black hand ----
    if (!hand) return false;
    const int side = dx < 0 ? -1 : 1;
    const float targetOff = target.x - hand->position.x;
    if (std::abs(dx) < kHandStrip) {
        // In its strip without having timed it (a restart, a piece that drew it in): out the nearest way
        // to where it is going.
        crossingHand = true;
        crossDir = hasTarget && std::abs(targetOff) > kHandStrip ? (targetOff < 0 ? -1 : 1) : side;
        Keys(engine, crossDir > 0, crossDir < 0, false, false);
        return true;
    }
    const bool across = hasTarget && targetOff * static_cast<float>(side) < kHandStrip;
    if (!across || std::abs(dx) > kHandWait) return false;
    // Wait at an end of the floor - there the hand comes by once a sweep, not twice - by a side free of fire.
    const float mid = FloorMid(me.y);
    const float back = mid + 1.25f, front = mid - 1.25f;
    const bool backFree = !InAnyFire(s, {me.x, back}), frontFree = !InAnyFire(s, {me.x, front});
    float waitY = std::abs(me.y - back) < std::abs(me.y - front) ? back : front;
    if (waitY == back && !backFree && frontFree) waitY = front;
    if (waitY == front && !frontFree && backFree) waitY = back;
    if (std::abs(me.y - waitY) > 0.15f) {
        Keys(engine, false, false, waitY > me.y, waitY < me.y);
        return true;
    }
    const float gap = hand->position.y - me.y;
    // Just gone by: it has the whole way to the far end and back to come, the longest time there is.
    if (static_cast<float>(handDirY) * gap > 0 && std::abs(gap) > kHandClear &&
        std::abs(gap) < kHandJustGone) {
        crossingHand = true;
        crossDir = -side;
        Say("timed the black hand");
        Keys(engine, crossDir > 0, crossDir < 0, false, false);
        return true;
    }
    Keys(engine, false, false, false, false);
    return true;
}

}  // namespace sh
