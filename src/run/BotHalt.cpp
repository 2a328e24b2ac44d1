// Meeting the blocker: it stands in front of the player whichever way the player turns, it comes on
// slowly, and a hiding place puts it to sleep until the room is entered again. So the bot steps into the
// nearest wardrobe it can reach without walking into it and comes out once it has faded away; with no
// wardrobe to reach, it goes round it along the far side of the floor, where its shallow reach does not go.
#include <cmath>

#include "run/Bot.h"

namespace sh {

namespace {
constexpr float kPressEvery = 1.5f;      // seconds between presses: a second press would step out again
constexpr float kNear = 5;               // how near it may come along the floor before the bot goes round
constexpr float kClearDepth = 1.0f;      // depth between the two that its reach never bridges
constexpr float kBackOff = 1.4f;         // nearer than this along the floor, step back while sidestepping
constexpr float kFloorHalfDepth = 1.5f;  // the floor spans 2.1 to 5.4 below the room's middle line
constexpr float kItsPace = 0.4f;         // its speed over the bot's
constexpr float kCabinetMargin = 2.0f;   // room left between it and the wardrobe when the bot gets there

int Sign(float x) {
    return x < 0 ? -1 : 1;
}
}  // namespace

bool Bot::AvoidTheBlocker(Engine& engine, const GameState& s) {
    const MonsterFact* halt = nullptr;
    bool present = false;
    for (const auto& m : s.monsters)
        if (m.kind == "RoomMonster_Halt") {
            present = true;
            if (m.visible) halt = &m;
        }
    if (!present || s.goingThroughDoor) {
        hidFromBlocker = false;
        return false;
    }
    if (s.playerState == "hide") {
        if (!hidFromBlocker) return false;  // hidden for something else: that decides when to come out
        for (const auto& sound : s.sounds)
            if (sound.rfind("rush", 0) == 0) return false;  // and the rush keeps the bot in, asleep or not
        if (halt) {
            Keys(engine, false, false, false, false);  // still fading away
        } else {
            Keys(engine, true, false, false, false);  // asleep: out by the stick
            leftHidingAt = lastFrameTime;
        }
        return true;
    }
    if (hidFromBlocker) {
        // Out again, the blocker asleep: back to the room's pieces.
        hidFromBlocker = false;
        Keys(engine, false, false, false, false);
        Say("came out, the blocker asleep");
        Plan(QueryState(engine, true));
        return true;
    }
    if (!halt) return false;
    const Vector2 me = s.playerPosition;
    const Vector2 d = halt->position - me;

    // A wardrobe it does not stand in front of.
    const GameState full = QueryState(engine, true);
    const PieceFact* cabinet = nullptr;
    for (const auto& p : full.pieces) {
        if (p.kind != "cabinet") continue;
        const float toCabinet = p.position.x - me.x;
        // On its side, the wardrobe must be reached well before it gets there: it comes on at about 0.4 of
        // the bot's pace.
        const bool blocked = Sign(toCabinet) == Sign(d.x) &&
                             std::abs(d.x) < std::abs(toCabinet) * (1 + kItsPace) + kCabinetMargin;
        if (blocked) continue;
        if (!cabinet || std::abs(toCabinet) < std::abs(cabinet->position.x - me.x)) cabinet = &p;
    }
    if (cabinet) {
        if (ReachWardrobe(engine, s, *cabinet) && !pendingKey && lastFrameTime - shelterPressAt > kPressEvery) {
            Press(engine, "E");
            shelterPressAt = lastFrameTime;
            hidFromBlocker = true;
            Say("hid from the blocker");
        }
        return true;
    }

    // Round it: to the side of the floor with more room beside it, then past it.
    if (std::abs(d.x) > kNear) return false;
    const float floorMid = std::round(me.y / 30) * 30 - 3.75f;
    const bool goUp =
        (floorMid + kFloorHalfDepth - halt->position.y) > (halt->position.y - floorMid + kFloorHalfDepth);
    const float gap = goUp ? me.y - halt->position.y : halt->position.y - me.y;
    if (gap < kClearDepth) {
        const bool backOff = std::abs(d.x) < kBackOff;
        Keys(engine, backOff && d.x < 0, backOff && d.x > 0, goUp, !goUp);
        return true;
    }
    // Clear of its reach: past it if it stands between the bot and where the bot is going, or comes at a bot
    // that stands still; otherwise the plan goes on and it falls behind.
    const bool haveTask = taskIndex < tasks.size();
    const float toGoal = haveTask ? tasks[taskIndex].at.x - me.x : 0;
    const bool inTheWay = std::abs(toGoal) < 0.5f || Sign(toGoal) == Sign(d.x);
    if (!inTheWay) return false;
    Keys(engine, d.x > 0, d.x < 0, goUp, !goUp);
    return true;
}

}  // namespace sh
