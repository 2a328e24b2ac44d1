// The bot and the monsters that sleep in their place - the toilet monster by its toilet, the statue on its
// base: it gives a sleeping one a wide berth, walking round it along the front of the floor and leaving the
// pieces beside it unsearched; one that wakes all the same it hides from in the room's wardrobe until it
// sleeps again, or, with no wardrobe in the room, keeps away from along the front.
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
        // Too near: round it by the front of the floor, on toward where the bot was going.
        const float towards = taskIndex < tasks.size() ? tasks[taskIndex].at.x - s.playerPosition.x : 0;
        // Main rooms stand at y 0 and trap rooms at y 30; their floors end 5.4 below that.
        const float front = std::round(s.playerPosition.y / 30) * 30 - 5.4f + 0.15f;
        const bool atTheFront = s.playerPosition.y <= front ||
                                s.playerPosition.y <= nearest->position.y - kSleeperBerth / kDepthRatio;
        Keys(engine, towards > 0.3f, towards < -0.3f, false, !atTheFront || std::abs(towards) <= 0.3f);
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
        const float away = me.x < awake->position.x ? -1.f : 1.f;
        Keys(engine, away > 0, away < 0, false, true);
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
