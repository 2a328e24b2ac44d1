// Passing the watching eyes: they stare along the floor in front of them, and looking their way inside
// the stare hurts. The way to the exit door runs past them, so the bot that heads that way first steps up
// to the strip along the wall, which their stare does not reach, and walks on there.
#include <cmath>

#include "run/Bot.h"

namespace sh {

namespace {
constexpr float kStripBelowWall = 0.45f;  // how far below the wall's foot the bot walks past them
constexpr float kBeforeThem = 1.5f;       // how far short of their spot it steps up
constexpr float kFloorTop = 2.1f;         // the wall's foot below the room's middle line
}  // namespace

bool Bot::KeepOutOfTheStare(Engine& engine, const GameState& s) {
    const MonsterFact* eyes = nullptr;
    for (const auto& m : s.monsters)
        if (m.kind == "RoomMonster_Eyes") eyes = &m;
    if (!eyes || s.playerState == "hide" || taskIndex >= tasks.size()) return false;
    const Vector2 me = s.playerPosition;
    // Main rooms stand at y 0 and trap rooms at y 30.
    const float strip = std::round(me.y / 30) * 30 - kFloorTop - kStripBelowWall;
    const bool belowTheStrip = me.y < strip - 0.05f;
    if (belowTheStrip && me.x > eyes->position.x && s.playerFacing > 0) {
        // In their stare looking their way (they look to the right) - come in by the exit door, say,
        // which turns the character right: turn round first (a blow stops the legs, not the head), then
        // up to the strip.
        Keys(engine, false, true, true, false);
        return true;
    }
    const float goal = tasks[taskIndex].at.x;
    const bool headingPast = goal > me.x + 0.3f && goal > eyes->position.x - kBeforeThem;
    if (!headingPast || me.x < eyes->position.x - kBeforeThem - 0.5f) return false;
    if (!belowTheStrip) return false;
    // Up to the strip first, still short of their stare; along the floor only while short of it.
    Keys(engine, me.x < eyes->position.x - kBeforeThem, false, true, false);
    return true;
}

}  // namespace sh
