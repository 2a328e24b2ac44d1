#include <algorithm>
#include <cmath>
#include <string>

#include "run/Bot.h"
#include "run/StateQuery.h"

namespace sh {

namespace {
// What a player learns of the blind listener: it hears a step for every few units walked in its room -
// a walk in depth counts nearly double - however long the pauses between; only a crawl slower than the
// keys walk goes unheard. Its reach counts depth four times over width.
constexpr float kHeardEvery = 8;  // units of walking
constexpr float kDepthLoudness = 1.8f;
constexpr float kQuietStep = 0.02f;  // per frame
constexpr float kDepthReach = 4;
// Off the heard spot by this much (in the reach's measure) is out of its reach once it gets there; the bot
// stands still this long once it stopped running, and steps away when it wanders this near.
constexpr float kOffTheSpot = 3.2f;
constexpr double kStillAfterRun = 2.5;
constexpr float kBerth = 3.2f;
constexpr float kBerthHeard = 5.5f;
// The walk ahead is clear when the listener stands this far from it (reach measure). With little quiet
// walking left the bot waits until the listener is this far away (plain distance): heard there, it has
// the time to step off the spot before the listener gets to it. It waits this long at most.
constexpr float kClearOfTheWalk = 4.5f;
constexpr float kSpareWalk = 2;
constexpr float kFarEnoughToBeHeard = 6;
constexpr double kLongestWait = 20;
// How far from a floor's edge in depth the bot must be to forget it.
constexpr float kOffTheWall = 0.3f;
constexpr int kStoppedFrames = 3;
// A walk that passes the bot by this much (reach measure) goes by; less than this a frame is standing.
constexpr float kClearOfItsWalk = 2.4f;
// A walk that will pass the bot within so many frames is stepped out of now: coming on in depth, the
// listener closes its reach four times as fast as its pace.
constexpr float kPassWithinFrames = 80;
constexpr float kStandingStride = 0.005f;
// Within this width of where it came in, a step back that way may take the bot out through the door.
constexpr float kNearTheWayIn = 3;
// Nearer than this to where it goes, the bot is using a piece rather than walking.
constexpr float kAtTheStop = 1;

Vector2 InReach(Vector2 d) {
    return {d.x, d.y * kDepthReach};
}

float ReachDistance(Vector2 a, Vector2 b) {
    return InReach(a - b).magnitude();
}

// How near `p` comes to the walk from `a` to `b`, in the reach's measure.
float ReachDistanceToWalk(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = InReach(b - a), ap = InReach(p - a);
    const float len2 = Vector2::Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
    return (ap - ab * t).magnitude();
}
}  // namespace

void Bot::ListenToTheListener(const GameState& s) {
    if (roomKey != listenerRoom) {
        // The listener keeps what it heard of the bot while the bot is away: back in its room, the count
        // goes on where it stopped.
        if (!listenerRoom.empty()) walkedInRoom[listenerRoom] = walkedSinceRing;
        listenerRoom = roomKey;
        walkedSinceRing = walkedInRoom[roomKey];
        ringShown = false;
        cameInAt = s.playerPosition;
        cameInFacing = s.playerFacing;
    }
    if (s.playerState != "hide" && !s.goingThroughDoor) {
        const Vector2 d = s.playerPosition - lastPos;
        const float loud = Vector2{d.x, d.y * kDepthLoudness}.magnitude();
        if (loud > kQuietStep && loud < 1) walkedSinceRing += loud;  // a jump of a unit is no step
    }
    // A ring shows where it heard a step: the count starts again there.
    if (!s.stepRings.empty()) {
        const Vector2 ring = s.stepRings.front();
        if (!ringShown || Vector2::Distance(ring, ringSeenAt) > 0.05f) {
            walkedSinceRing = 0;
            ringSeenAt = heardAt = ring;
            Say("heard by the listener");
        }
    }
    ringShown = !s.stepRings.empty();
}

float Bot::AwayInWidth(Vector2 me, Vector2 fromListener) const {
    const float away = fromListener.x < 0 ? -1.f : 1.f;
    // Near the door it came in by, a step that way would take the bot back through it - and back in, the
    // listener waits at the door. Depth alone then.
    const float doorSide = static_cast<float>(-cameInFacing);
    if (away == doorSide && (me.x - cameInAt.x) * doorSide > -kNearTheWayIn) return 0;
    return away;
}

bool Bot::KeepQuiet(Engine& engine, const GameState& s) {
    const MonsterFact* listener = nullptr;
    for (const auto& m : s.monsters)
        if (m.kind == "RoomMonster_Figure") listener = &m;
    if (!listener) {
        listenerRunning = false;
        return false;
    }
    ListenToTheListener(s);
    if (s.playerState == "hide" || s.goingThroughDoor) {
        listenerRunning = false;
        return false;
    }
    const Vector2 me = s.playerPosition;
    const Vector2 off = me - listener->position;
    // Which way it walks, from where it stood last frame.
    const Vector2 stride = listenerRoom == strideRoom ? listener->position - listenerWas : Vector2{0, 0};
    listenerWas = listener->position;
    strideRoom = listenerRoom;
    // The floor's front and back edge in depth, found by walking into them: a step held that way that went
    // nowhere in depth for a few frames running (one frame of no move is only a frame without physics).
    const Vector2 moved = me - lastPos;
    const int heldInDepth = up ? 1 : down ? -1 : 0;
    depthHeldFrames =
        heldInDepth != 0 && heldInDepth == depthHeld && std::abs(moved.y) < 0.001f ? depthHeldFrames + 1 : 0;
    depthHeld = heldInDepth;
    if (depthHeldFrames >= kStoppedFrames) {
        depthWall = heldInDepth;
        depthWallAt = me.y;
    } else if (std::abs(me.y - depthWallAt) > kOffTheWall) {
        depthWall = 0;
    }
    if (listener->state == "chase") {
        // It runs to the spot it heard: off that spot on the side away from it - a step in depth takes the
        // bot out of its reach soonest, and a step toward it meets it on its way - then not a sound until
        // it has given up.
        if (!listenerRunning) {
            listenerRunning = true;
            if (!ringShown) heardAt = me;  // no ring seen: it heard the bot where it stands
            awayFromListener = {AwayInWidth(me, off), off.y < 0 ? -1.f : 1.f};
        }
        // Against the floor's edge in depth: away in width alone - back the other way in depth would meet
        // it on its way - and out by the door it came in by if that is the way away.
        if (awayFromListener.y == static_cast<float>(depthWall)) {
            awayFromListener.y = 0;
            if (awayFromListener.x == 0) awayFromListener.x = off.x < 0 ? -1.f : 1.f;
        }
        if (ReachDistance(me, heardAt) >= kOffTheSpot)
            Keys(engine, false, false, false, false);
        else
            Keys(engine, awayFromListener.x > 0, awayFromListener.x<0, awayFromListener.y> 0,
                 awayFromListener.y < 0);
        stillUntil = lastFrameTime + kStillAfterRun;
        waitingSince = -100;
        return true;
    }
    listenerRunning = false;
    // Wandering near: it finds a player within its reach without hearing one, so step off the line it
    // walks - even while keeping still, since a sound it may hear is better than its touch. A walk that
    // passes the bot by at a safe berth it lets go by, still. With the next step sure to be heard, it steps
    // aside sooner: heard farther off, it has the time to get off the spot before the listener runs there.
    const bool nextStepHeard = walkedSinceRing > kHeardEvery - kSpareWalk;
    const bool walks = stride.magnitude() > kStandingStride;
    // A walk is seen for where it will pass the bot: how near (reach measure) and in how many frames.
    const Vector2 fromIt = InReach(off), pace = InReach(stride);
    const float framesToPass =
        walks ? std::clamp(Vector2::Dot(fromIt, pace) / Vector2::Dot(pace, pace), 0.f, kPassWithinFrames) : 0;
    const Vector2 miss = fromIt - pace * framesToPass;
    const bool inItsWay = walks ? miss.magnitude() < kClearOfItsWalk && framesToPass < kPassWithinFrames
                                : ReachDistance(me, listener->position) < (nextStepHeard ? kBerthHeard : kBerth);
    if (inItsWay) {
        // Off its line, across it and on the bot's own side of it: a walk coming on in depth is crossed in
        // width (the bot's pace in depth is the slower, its reach in width the shorter), a walk along the
        // floor in depth; against the floor's edge there, in width, out by the door it came in by if need be.
        // Already near a walk along the floor, there is no crossing its line in depth: the step across may
        // be the step into its reach. Away from it in depth then, on the side the bot is.
        const bool near = ReachDistance(me, listener->position) < kBerth;
        const bool alongTheFloor = !walks || std::abs(stride.x) >= std::abs(stride.y);
        const float side = near ? off.y : miss.y;
        int deeper = alongTheFloor ? (side >= 0 ? 1 : -1) : 0;
        float awayX = alongTheFloor ? AwayInWidth(me, off) : (miss.x < 0 ? -1.f : 1.f);
        if (deeper != 0 && deeper == depthWall) {
            deeper = 0;
            if (awayX == 0) awayX = off.x < 0 ? -1.f : 1.f;
        }
        Keys(engine, awayX > 0, awayX<0, deeper> 0, deeper < 0);
        return true;
    }
    if (lastFrameTime < stillUntil) {
        Keys(engine, false, false, false, false);
        return true;
    }
    // Standing is free, walking is not: with the listener in the way, or near when the next few units of
    // walking would be heard, the bot lets it wander off first.
    const Vector2 to = taskIndex < tasks.size() ? tasks[taskIndex].at : me;
    const bool walking = Vector2::Distance(me, to) > kAtTheStop;
    const bool inTheWay = ReachDistanceToWalk(listener->position, me, to) < kClearOfTheWalk;
    const bool heardSoon = nextStepHeard && Vector2::Distance(me, listener->position) < kFarEnoughToBeHeard;
    if (!walking || (!inTheWay && !heardSoon)) {
        waitingSince = -100;
        return false;
    }
    if (waitingSince < 0) {
        waitingSince = lastFrameTime;
        Say("let the listener pass");
    }
    if (lastFrameTime - waitingSince >= kLongestWait) return false;
    Keys(engine, false, false, false, false);
    return true;
}

}  // namespace sh
