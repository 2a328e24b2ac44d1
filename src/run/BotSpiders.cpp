// The bot and the spiders. A spider seen to crouch has just taken its aim - where the character will be a
// fifth of a second on, by the keys held - and lands about half a second later; one that missed lands,
// waits half a second and, if the character is still near, aims again from there. The bot follows each
// spider from frame to frame, knows every leap to come, and walks by one plan against all of them (see
// SpiderDodge.h) until they are down; between leaps it goes on with its room.
#include <algorithm>
#include <cmath>

#include "run/Bot.h"

namespace sh {

namespace {
constexpr double kFrame = 1.0 / 60;
// From the frame a crouch is seen: the crouch (0.1 to 0.15 s), a third of a second in the air, and the
// frame the landing bites on.
constexpr double kLandsFrom = 0.42, kLandsTo = 0.52;
// A spider that missed aims again this long after it came down, if the character is within its reach.
constexpr double kPauseAfterMiss = 0.5 + kFrame;
constexpr float kLeapReach = 2.4f + 0.2f;
constexpr float kAimAhead = 0.2f;
// The same spider from one frame to the next: it moves at most this far (a leap covers about a third of a
// unit a frame at its longest).
constexpr float kSameSpider = 0.6f;
constexpr float kAirborne = 0.005f;
// The flight: a twentieth of the way a frame, landing 20 or 21 frames after the spring and biting the next.
constexpr float kFlightStep = 0.05f;
constexpr double kFlightFrom = 19 * kFrame, kFlightTo = 22.5 * kFrame;
// Held one way this many frames without moving: a wall or a piece stands on that side.
constexpr int kPushFrames = 8;
constexpr float kWayInMargin = 0.3f;
constexpr float kBackDoorReach = 2.6f;
constexpr float kNearADoor = 1.5f;
// Game seconds of dodging without anything of the room done before the bot gets on with it regardless.
constexpr double kDodgePatience = 30;
// How clear of every landing the room's own walk must keep for the bot to go on with it.
constexpr float kBusinessClear = 0.6f;
}  // namespace

void Bot::BackToTheTable(const GameState& s) {
    int count = 0;
    for (const auto& m : s.monsters)
        if (m.kind == "Spider") ++count;
    // Out of the drawer just pulled: the fright throws the character back from the table before its other
    // drawers are searched, so the table is walked back to rather than taken as done - heeding the spiders
    // or not.
    if (count > spidersSeen && taskIndex < tasks.size() && tasks[taskIndex].goal == Goal::Use && phase >= 2)
        phase = phaseFrames = 0;
    spidersSeen = count;
}

bool Bot::DodgeSpiders(Engine& engine, const GameState& s) {
    const double now = lastFrameTime;
    const Vector2 me = s.playerPosition;
    const DodgeKeys held{right == left ? 0 : (right ? 1 : -1), up == down ? 0 : (up ? 1 : -1)};
    std::vector<const MonsterFact*> spiders;
    for (const auto& m : s.monsters)
        if (m.kind == "Spider") spiders.push_back(&m);
    if (spiderRoom != roomKey) {
        spiderRoom = roomKey;
        spiderWayInX = me.x;
        spiderWayInSide = -s.playerFacing;
    }
    if (!spiders.empty() && s.health < spiderHealthSeen) Say("bitten by a spider");
    spiderHealthSeen = s.health;
    if (spiders.empty() || s.playerState == "hide" || s.goingThroughDoor) {
        spidersNow.clear();
        spiderPlan = {};
        spiderBlocked = {};
        return false;
    }
    // Each spider as it was last frame, the nearest within a frame's move.
    std::vector<SpiderSeen> was = std::move(spidersNow);
    spidersNow.clear();
    const Vector2 aimNow = me + WalkVelocity(held, s.walkSpeed) * kAimAhead;
    for (const MonsterFact* m : spiders) {
        SpiderSeen seen;
        seen.at = m->position;
        seen.attacking = m->attacking;
        seen.airborne = m->attacking && m->height > kAirborne;
        auto prev = was.end();
        float nearest = kSameSpider;
        for (auto it = was.begin(); it != was.end(); ++it)
            if (const float d = Vector2::Distance(it->at, m->position); d < nearest) nearest = d, prev = it;
        const SpiderSeen before = prev != was.end() ? *prev : SpiderSeen{};
        if (prev != was.end()) was.erase(prev);
        if (seen.attacking && !before.attacking) {
            // It crouches: the aim is taken.
            seen.leaping = true;
            seen.leap = {true, aimNow, now, seen.at, 1e9f, now + kLandsFrom, now + kLandsTo};
        } else if (seen.attacking && before.airborne && !seen.airborne) {
            // Down and missed: it aims again after its pause, if the character is near.
            seen.leaping = true;
            const double aimAt = now + kPauseAfterMiss;
            seen.leap = {false, {}, aimAt, seen.at, kLeapReach, aimAt + kLandsFrom, aimAt + kLandsTo + kFrame};
        } else if (seen.attacking && before.leaping) {
            seen.leaping = true;
            seen.leap = before.leap;
            // The moment of a foreseen aim has come: it is taken from where the character is now.
            if (!seen.leap.aimed && now >= seen.leap.aimAt) {
                seen.leap.aimed = true;
                seen.leap.aim = aimNow;
                if (Vector2::Distance(me, seen.leap.from) > seen.leap.reach) seen.leaping = false;
            }
        }
        if (seen.airborne) {
            // In the air it flies straight at its landing point, a twentieth of the way a frame: two sightings
            // tell where it comes down, whatever the aim was thought to be.
            seen.springFrom = before.airborne ? before.springFrom : before.at;
            seen.framesInAir = before.airborne ? before.framesInAir + 1 : 1;
            const double springAt = now - (seen.framesInAir - 1) * kFrame;
            seen.leaping = true;
            seen.leap.aimed = true;
            seen.leap.aim = seen.springFrom + (seen.at - seen.springFrom) / (kFlightStep * seen.framesInAir);
            seen.leap.landFrom = springAt + kFlightFrom;
            seen.leap.landTo = springAt + kFlightTo;
        }
        if (seen.leaping && seen.leap.landTo < now) seen.leaping = false;
        spidersNow.push_back(seen);
    }
    std::vector<DodgeLeap> leaps, mayLeap;
    for (const SpiderSeen& sp : spidersNow) {
        if (sp.leaping) leaps.push_back(sp.leap);
        // One running at the character near enough to leap may crouch any moment: this frame, or a little
        // later.
        const Vector2 d = me - sp.at;
        if (!sp.attacking && Vector2{d.x, 4 * d.y}.magnitude() < kLeapReach + 0.3f)
            for (double at : {now + kFrame, now + 0.2})
                mayLeap.push_back({false, {}, at, sp.at, 1e9f, at + kLandsFrom, at + kLandsTo});
    }
    // Held one way for a while without getting anywhere: something stands on that side.
    if (held == spiderHeld && held != DodgeKeys{}) {
        ++spiderHeldFrames;
    } else {
        spiderHeld = held;
        spiderHeldFrames = 0;
        spiderPushedFrom = me;
    }
    if (spiderHeldFrames >= kPushFrames && s.playerState == "move") {
        const Vector2 moved = me - spiderPushedFrom;
        if (held.x != 0 && std::abs(moved.x) < 0.05f) spiderBlocked.x = held.x, spiderBlockedAt.x = me.x;
        if (held.y != 0 && std::abs(moved.y) < 0.03f) spiderBlocked.y = held.y, spiderBlockedAt.y = me.y;
    }
    if (spiderBlocked.x != 0 && std::abs(me.x - spiderBlockedAt.x) > 0.3f) spiderBlocked.x = 0;
    if (spiderBlocked.y != 0 && std::abs(me.y - spiderBlockedAt.y) > 0.2f) spiderBlocked.y = 0;
    // Dodging that has let nothing of the room get done for a long while: the bot gets on with the room
    // among them, as a player would before the house gives up on it.
    if (leaps.empty() || lastFrameTime - lastProgress > kDodgePatience) {
        spiderPlan = {};
        return false;
    }
    DodgeBody body;
    body.feet = me;
    if (s.bodySize.x > 0) body.size = s.bodySize;
    if (s.walkSpeed > 0) body.speed = s.walkSpeed;
    if (s.floorRight > s.floorLeft) {
        body.left = s.floorLeft;
        body.right = s.floorRight;
        body.front = s.floorFront;
        body.back = s.floorBack;
    }
    if (spiderBlocked.x > 0) body.right = std::min(body.right, me.x);
    if (spiderBlocked.x < 0) body.left = std::max(body.left, me.x);
    if (spiderBlocked.y > 0) body.back = std::min(body.back, me.y);
    if (spiderBlocked.y < 0) body.front = std::max(body.front, me.y);
    // Beyond where it came in lies the door back to the room before.
    if (spiderWayInSide < 0) body.left = std::max(body.left, std::min(me.x, spiderWayInX + kWayInMargin));
    if (spiderWayInSide > 0) body.right = std::min(body.right, std::max(me.x, spiderWayInX - kWayInMargin));
    // Pushing into the room by a trap door or the exit door would take it.
    // And the door back to the room before takes the character once its body reaches its step.
    for (const auto& p : QueryState(engine, true).pieces) {
        if ((p.kind == "trapdoor" || p.kind == "door") && std::abs(p.position.x - me.x) < kNearADoor)
            body.back = std::min(body.back, me.y);
        // A trap door takes a character walking across its front toward it, too.
        if (p.kind == "trapdoor" && std::abs(p.position.x - me.x) < kNearADoor) {
            if (p.position.x > me.x) body.right = std::min(body.right, me.x);
            if (p.position.x < me.x) body.left = std::max(body.left, me.x);
        }
        if (p.kind == "backdoor" && p.position.x < me.x && p.position.x < s.floorLeft + 3)
            body.left = std::max(body.left, std::min(me.x, p.position.x + kBackDoorReach));
    }
    // Staggered by a bite or thrown back by a fright: the keys move nothing for a moment.
    if (s.playerState == "hit" || s.playerState == "scared") body.busyFor = 0.3;
    // The room's own business goes on while the walk it asks for clears every landing to come.
    const DodgeKeys business = StepKeys(s);
    const DodgePlan onWith{business, 1e9, business, true};
    if (PlanClearance(body, held, onWith, now, leaps, kDodgeEnough) >= kBusinessClear) {
        spiderPlan = {};
        return false;
    }
    // A plan whose switch has come is the plan of its second half.
    if (spiderPlan.valid && spiderPlan.switchAt <= now)
        spiderPlan = {spiderPlan.then, 1e9, spiderPlan.then, true, spiderPlan.clearance};
    int goalDir = 0;
    if (taskIndex < tasks.size()) {
        const float dx = tasks[taskIndex].at.x - me.x;
        goalDir = std::abs(dx) < 0.5f ? 0 : (dx > 0 ? 1 : -1);
    }
    spiderPlan = PlanDodge(body, held, now, leaps, mayLeap, spiderPlan.valid ? &spiderPlan : nullptr, goalDir);
    DodgeKeys k = now < spiderPlan.switchAt ? spiderPlan.first : spiderPlan.then;
    // Never on into an edge the plan stops at: it may be a door's.
    if ((k.x < 0 && me.x <= body.left + 0.02f) || (k.x > 0 && me.x >= body.right - 0.02f)) k.x = 0;
    if ((k.y < 0 && me.y <= body.front + 0.02f) || (k.y > 0 && me.y >= body.back - 0.02f)) k.y = 0;
    Say("dodged a spider");
    Keys(engine, k.x > 0, k.x < 0, k.y > 0, k.y < 0);
    // A piece left in mid-use (a table with a drawer still shut) is walked back to and used on afterwards,
    // not taken as done because its prompt went out of reach.
    if (taskIndex < tasks.size() && tasks[taskIndex].goal == Goal::Use && phase > 0) phase = phaseFrames = 0;
    return true;
}

}  // namespace sh
