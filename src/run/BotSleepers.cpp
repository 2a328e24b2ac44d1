// The bot and the monsters that sleep in their place - the toilet monster by its toilet, the statue on its
// base: it gives a sleeping one a wide berth, walking round it by the half of the floor it does not sit in -
// the front for one by the back wall, the back for one left asleep out on the floor - first straight to that
// side while it lies just ahead, so that the floor before it is never stepped on, and leaving the pieces
// beside it unsearched; one that wakes all the same it hides from in the room's wardrobe until it
// sleeps again. With no wardrobe in the room it runs: out by the exit door when that opens and the monster
// is not in the way, else away from it. It never leads one out by the door it came in while the monster is
// level with it there: one that falls asleep on the threshold wakes again the moment the bot comes back.
// Such a one it draws into the room instead, and at the far end goes round it by the other side of the
// floor and out by the door it came in, far enough ahead that the monster sleeps away from the door.
#include <cmath>

#include "platform/Engine.h"
#include "run/Bot.h"

namespace sh {

namespace {
// Wider than the reach at which they wake (about two units, depth counting 1.8 times), so that the bot's
// walk round one keeps clear of it.
constexpr float kSleeperBerth = 2.8f;
constexpr float kDepthRatio = 1.8f;
constexpr float kFrontOfCabinet = 0.6f;
// Nearer than this in width, a slanting walk round one would brush the floor before it (its trigger area
// and the character's body, about 1.3 units each side): the bot first goes straight to the front.
constexpr float kPassingWidth = 2.4f;
// Nearer than this in width to a monster that woke, the bot is level with it: it can still slip past
// before the monster, slow to come to, starts its chase.
constexpr float kLevel = 1.0f;
// How near the door it came in the bot counts as standing at it, and how near the room's far end as
// having reached it.
constexpr float kAtTheDoor = 2.5f;
constexpr float kAtTheEnd = 1.5f;
// Lines of the floor in depth, below the room's height (main rooms stand at y 0, trap rooms at 30): its
// front, its middle, and the back where the bot stands at the pieces along the wall.
constexpr float kFrontLine = -5.25f;
constexpr float kMidFloor = -4.0f;
constexpr float kBackLine = -2.9f;
// Passing behind one in depth, this far off it is clear: its reach counted in depth, and its trigger area
// lies on the floor before it, away from the bot.
constexpr float kClearBehind = 1.3f;

bool IsSleeper(const MonsterFact& m) {
    return m.kind == "ToiletMon" || m.kind == "Bendy";
}

float Apart(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return Vector2{d.x, d.y * kDepthRatio}.magnitude();
}
}  // namespace

bool Bot::PassTheSleepers(Engine& engine, const GameState& s) {
    const MonsterFact* awake = nullptr;
    const MonsterFact* nearest = nullptr;  // the nearest one asleep
    for (const auto& m : s.monsters) {
        if (!IsSleeper(m) || IgnoresKind(m.kind)) continue;
        if (m.state != "appear")
            awake = &m;
        else if (!nearest || Apart(m.position, s.playerPosition) < Apart(nearest->position, s.playerPosition))
            nearest = &m;
    }
    const bool hidden = s.playerState == "hide";
    if (!awake) {
        sleeperCircling = false;
        if (hidingFromSleeper) {
            // Asleep again: out of the wardrobe by the stick, then back to the plan.
            if (hidden) {
                Keys(engine, true, false, false, false);
                return true;
            }
            hidingFromSleeper = false;
            Say("came out: it sleeps again");
            Plan(QueryState(engine, true));
            return true;
        }
        if (!nearest || hidden) return false;
        // A piece to search beside one that sleeps is left alone.
        if (taskIndex < tasks.size() && tasks[taskIndex].goal == Goal::Use &&
            Apart(tasks[taskIndex].at, nearest->position) < kSleeperBerth) {
            Say("left " + tasks[taskIndex].piece + " by the sleeping " + nearest->kind);
            used[roomKey + "/" + tasks[taskIndex].piece] = s.heldItem;
            NextTask();
            return false;
        }
        if (Apart(s.playerPosition, nearest->position) >= kSleeperBerth) return false;
        // Too near: round it by the half of the floor it does not sit in (the front, for one by the back
        // wall), on toward where the bot was going.
        const Vector2 me = s.playerPosition;
        const float towards = taskIndex < tasks.size() ? tasks[taskIndex].at.x - me.x : 0;
        const float base = std::round(me.y / 30) * 30;
        const bool byTheBack = nearest->position.y < base + kMidFloor;
        const bool clear = byTheBack ? me.y >= base + kBackLine || me.y >= nearest->position.y + kClearBehind
                                     : me.y <= base + kFrontLine ||
                                           me.y <= nearest->position.y - kSleeperBerth / kDepthRatio;
        // Ahead of it in width: straight to that side first, or the slanting walk brushes the floor before
        // it; once past, on away from it without a turn toward it in depth.
        const float ahead = (nearest->position.x - me.x) * (towards < 0 ? -1.f : 1.f);
        const bool straightAcross = !clear && ahead > 0 && ahead < kPassingWidth;
        const bool deeper = (!clear || std::abs(towards) <= 0.3f) && ahead > -kPassingWidth / 2;
        Keys(engine, towards > 0.3f && !straightAcross, towards < -0.3f && !straightAcross, deeper && byTheBack,
             deeper && !byTheBack);
        return true;
    }
    // Awake: into the wardrobe, or away from it when the room has none.
    if (!hidingFromSleeper) {
        hidingFromSleeper = true;
        stillFrames = phaseFrames = 0;
        Say("the " + awake->kind + " woke");
    }
    if (hidden) {
        Keys(engine, false, false, false, false);
        return true;
    }
    const GameState full = QueryState(engine, true);
    const PieceFact* cabinet = nullptr;
    for (const auto& p : full.pieces)
        if (p.kind == "cabinet" &&
            (!cabinet || Apart(p.position, s.playerPosition) < Apart(cabinet->position, s.playerPosition)))
            cabinet = &p;
    const Vector2 me = s.playerPosition;
    if (!cabinet) {
        const PieceFact* exit = nullptr;
        const PieceFact* wayIn = nullptr;
        for (const auto& p : full.pieces) {
            if (p.kind == "door" && !s.inTrapRoom) exit = &p;
            if (p.kind == "backdoor") wayIn = &p;
        }
        // Main rooms run from the door in on the left to the exit on the right.
        const float toExit = exit ? (exit->position.x < me.x ? -1.f : 1.f) : 1.f;
        const float ahead = (awake->position.x - me.x) * toExit;  // > 0: it stands toward the exit
        if (exit && !exit->locked && ahead < kLevel) {
            if (taskIndex >= tasks.size() || tasks[taskIndex].goal != Goal::ExitDoor) {
                tasks.assign(1, Task{Goal::ExitDoor, exit->name, exit->position});
                taskIndex = 0;
                phase = phaseFrames = presses = stillFrames = 0;
                Say("ran for the exit door");
            }
            Step(engine, s);
            return true;
        }
        float away = me.x < awake->position.x ? -1.f : 1.f;
        // At the door it came in, one still coming to is slipped past into the room: led out there, it
        // would fall asleep on the threshold.
        const bool atTheWayIn = wayIn && std::abs(me.x - wayIn->position.x) < kAtTheDoor;
        if (atTheWayIn && awake->state != "chase" && !sleeperCircling) away = toExit;
        if (exit && std::abs(exit->position.x - me.x) < kAtTheEnd && !sleeperCircling) {
            sleeperCircling = true;
            Say("went round the " + awake->kind);
        }
        if (sleeperCircling) away = -toExit;
        // Past it (and a little beyond) by the half of the floor it is not in; along the front while it
        // only follows.
        const bool past = away * (awake->position.x - me.x) > -kLevel;
        const float base = std::round(me.y / 30) * 30;
        const bool byTheBack = past && awake->position.y < base + kMidFloor;
        Keys(engine, away > 0, away < 0, byTheBack, !byTheBack);
        return true;
    }
    if (s.promptKind == "cabinet") {
        Keys(engine, false, false, false, false);
        // One press, then time for the wardrobe to take the player in: a second press would step out.
        if (!pendingKey && lastFrameTime - sleeperPressAt > 1.5) {
            Press(engine, "E");
            sleeperPressAt = lastFrameTime;
        }
        return true;
    }
    WalkTo(engine, s, {cabinet->position.x, cabinet->position.y - kFrontOfCabinet}, 0.3f);
    return true;
}

}  // namespace sh
