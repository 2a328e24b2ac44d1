#include "run/SpiderDodge.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sh {

namespace {
constexpr double kFrame = 1.0 / 60;
// Keys pressed now move a walking character from the next frame; a standing one takes a frame more to get
// going.
constexpr double kTurnLag = kFrame, kStartLag = 2 * kFrame;
constexpr float kAimAhead = 0.2f;  // seconds of the walk the aim leads by
// Switch moments tried: every other frame over the next second.
constexpr int kSwitches = 30;
constexpr double kSwitchStep = 2 * kFrame;
// Landing moments looked at within a leap's window, and aim moments about a foreseen aim.
constexpr int kLandingSamples = 4;
constexpr std::array<double, 3> kAimJitter = {-kFrame, 0, kFrame};
// Floor enough on either side to run from a leap aimed at the character standing.
constexpr float kRoomEnough = 1.5f;
constexpr float kAtTheEdge = 0.02f;
// A plan ahead of the kept one by less than this is no reason to change.
constexpr float kBetterBy = 0.1f;

double LagOf(DodgeKeys from, DodgeKeys to) {
    if (from == to) return 0;
    return from == DodgeKeys{} ? kStartLag : kTurnLag;
}

// The walk as moments from which some keys move the feet; the first starts at `now`.
struct Segment {
    double from;
    DodgeKeys keys;
};

std::array<Segment, 4> Segments(const DodgeBody& body, DodgeKeys held, const DodgePlan& plan, double now) {
    const double free = now + body.busyFor;
    const DodgeKeys before = body.busyFor > 0 ? DodgeKeys{} : held;
    const double firstAt = free + LagOf(before, plan.first);
    const double thenAt = std::max(firstAt, plan.switchAt + LagOf(plan.first, plan.then));
    return {Segment{now, DodgeKeys{}}, Segment{free, before}, Segment{firstAt, plan.first},
            Segment{thenAt, plan.then}};
}
}  // namespace

float BodyClearance(Vector2 point, Vector2 feet, Vector2 size) {
    const float dx = std::max(0.f, std::abs(point.x - feet.x) - 0.5f * size.x);
    const float dy = std::max({0.f, feet.y - point.y, point.y - (feet.y + size.y)});
    return std::sqrt(dx * dx + dy * dy);
}

Vector2 WalkVelocity(DodgeKeys keys, float speed) {
    if (keys == DodgeKeys{}) return {0, 0};
    const float n = std::sqrt(static_cast<float>(keys.x * keys.x + keys.y * keys.y));
    return {speed * static_cast<float>(keys.x) / n, 0.5f * speed * static_cast<float>(keys.y) / n};
}

DodgeKeys KeysAt(DodgeKeys held, const DodgePlan& plan, double now, double t) {
    // The keys the aim reads: those asked for at `t` (a character still staggering asks for none).
    DodgeKeys k{};
    DodgeBody none;
    for (const Segment& s : Segments(none, held, plan, now))
        if (s.from <= t) k = s.keys;
    return k;
}

Vector2 FeetAt(const DodgeBody& body, DodgeKeys held, const DodgePlan& plan, double now, double t) {
    const auto segs = Segments(body, held, plan, now);
    Vector2 p = body.feet;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const double from = segs[i].from;
        const double to = i + 1 < segs.size() ? std::min(t, segs[i + 1].from) : t;
        if (to <= from) continue;
        const Vector2 v = WalkVelocity(segs[i].keys, body.speed);
        const float dt = static_cast<float>(to - from);
        // The floor is a box: each axis stops at its own edge.
        p.x = std::clamp(p.x + v.x * dt, std::min(body.left, p.x), std::max(body.right, p.x));
        p.y = std::clamp(p.y + v.y * dt, std::min(body.front, p.y), std::max(body.back, p.y));
    }
    return p;
}

float PlanClearance(const DodgeBody& body, DodgeKeys held, const DodgePlan& plan, double now,
                    const std::vector<DodgeLeap>& leaps, float enough) {
    float nearest = enough;
    for (const DodgeLeap& l : leaps) {
        auto landing = [&](Vector2 aim) {
            for (int i = 0; i < kLandingSamples; ++i) {
                const double t = l.landFrom + (l.landTo - l.landFrom) * i / (kLandingSamples - 1);
                nearest = std::min(nearest, BodyClearance(aim, FeetAt(body, held, plan, now, t), body.size));
            }
        };
        if (l.aimed) {
            landing(l.aim);
            continue;
        }
        for (double j : kAimJitter) {
            const double at = std::max(now, l.aimAt + j);
            const Vector2 feet = FeetAt(body, held, plan, now, at);
            // Out of its reach then: it runs after the character again instead.
            if (Vector2::Distance(feet, l.from) > l.reach) continue;
            const Vector2 v = body.busyFor > 0 && at < now + body.busyFor
                                  ? Vector2{0, 0}
                                  : WalkVelocity(KeysAt(held, plan, now, at), body.speed);
            landing(feet + v * kAimAhead);
        }
    }
    return nearest;
}

DodgePlan PlanDodge(const DodgeBody& body, DodgeKeys held, double now, const std::vector<DodgeLeap>& leaps,
                    const std::vector<DodgeLeap>& mayLeap, const DodgePlan* kept, int goalDir) {
    double horizon = now;
    for (const DodgeLeap& l : leaps) horizon = std::max(horizon, l.landTo);
    for (const DodgeLeap& l : mayLeap) horizon = std::max(horizon, l.landTo);
    struct Scored {
        DodgePlan plan;
        float along = 0;  // how far the plan ends along the goal's way
        float room = 0;   // floor left on the nearer side across at its end
        int changes = 0;
    };
    auto score = [&](DodgePlan p) {
        p.valid = true;
        p.clearance = PlanClearance(body, held, p, now, leaps, kDodgeEnough);
        p.spare = mayLeap.empty() ? kDodgeEnough : PlanClearance(body, held, p, now, mayLeap, kDodgeEnough);
        const Vector2 end = FeetAt(body, held, p, now, horizon);
        const int changes = (p.first == held ? 0 : 1) + (p.switchAt < horizon && !(p.then == p.first) ? 1 : 0);
        // Room across counts fully, in depth (walked at half the speed) twice over, as far as it helps.
        const float room = std::min({end.x - body.left, body.right - end.x, 2 * (end.y - body.front),
                                     2 * (body.back - end.y), kRoomEnough});
        return Scored{p, static_cast<float>(goalDir) * (end.x - body.feet.x), room, changes};
    };
    auto better = [](const Scored& a, const Scored& b) {
        if (std::abs(a.plan.clearance - b.plan.clearance) > 1e-4f) return a.plan.clearance > b.plan.clearance;
        if (std::abs(a.plan.spare - b.plan.spare) > 1e-4f) return a.plan.spare > b.plan.spare;
        if (std::abs(a.room - b.room) > 0.1f) return a.room > b.room;
        if (std::abs(a.along - b.along) > 0.05f) return a.along > b.along;
        return a.changes < b.changes;
    };
    std::vector<DodgeKeys> all;
    for (int y : {0, 1, -1})
        for (int x : {0, 1, -1}) all.push_back({x, y});
    Scored best = score({held, 1e9, held});
    // Keys that push against an edge from the start are left out: the edge may be a door's.
    auto pushes = [&](DodgeKeys k) {
        return (k.x < 0 && body.feet.x <= body.left + kAtTheEdge) ||
               (k.x > 0 && body.feet.x >= body.right - kAtTheEdge) ||
               (k.y < 0 && body.feet.y <= body.front + kAtTheEdge) || (k.y > 0 && body.feet.y >= body.back - kAtTheEdge);
    };
    if (pushes(held)) best.plan.clearance = -1;
    for (const DodgeKeys& first : all) {
        if (pushes(first)) continue;
        const Scored steady = score({first, 1e9, first});
        if (better(steady, best)) best = steady;
        for (int k = 1; k <= kSwitches; ++k) {
            const double at = now + k * kSwitchStep;
            if (at > horizon) break;
            for (const DodgeKeys& then : all) {
                if (then == first) continue;
                const Scored s = score({first, at, then});
                if (better(s, best)) best = s;
            }
        }
    }
    if (kept && kept->valid && !pushes(kept->first)) {
        // The plan already under way holds while it is clear enough, or nearly as good as the best.
        Scored k = score(*kept);
        const bool asClear = k.plan.clearance >= kDodgeEnough - 1e-4f ||
                             k.plan.clearance + kBetterBy > best.plan.clearance;
        if (asClear && k.plan.spare + kBetterBy > best.plan.spare) return k.plan;
    }
    return best.plan;
}

}  // namespace sh
