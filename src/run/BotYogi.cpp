// The bot and the ceiling monster. Its fall and the moment it stands after landing leave time to run for the
// exit door, so a drop is the cue to leave the search and go. Should it run after the bot while the door is
// still far, the nearest wardrobe will do: hidden, the bot stays in until the monster has climbed out of
// sight, and its next drop is the cue to run again.
#include <cmath>

#include "run/Bot.h"

namespace sh {

namespace {
constexpr float kUpHigh = 11;      // its body this high above its spot: gone up out of sight
constexpr float kTooClose = 4.5f;  // its reach counts depth four times; nearer than this, hide
constexpr float kFrontOfCabinet = 0.6f;

float Reach(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return Vector2{d.x, d.y * 4}.magnitude();
}
}  // namespace

bool Bot::RunFromTheDropper(Engine& engine, const GameState& s) {
    const MonsterFact* yogi = nullptr;
    for (const auto& m : s.monsters)
        if (m.kind == "RoomMonster_Yogi") yogi = &m;
    if (!yogi || s.goingThroughDoor) {
        droppedIn.clear();
        return false;
    }
    const bool hidden = s.playerState == "hide";
    const bool upHigh = yogi->state != "appear" && yogi->height >= kUpHigh;
    if (hidden) {
        // Out by the stick once it has gone up; it drops again as soon as it can reach the bot.
        Keys(engine, upHigh, false, false, false);
        if (upHigh) Say("came out under the ceiling monster");
        return true;
    }
    if (droppedIn != roomKey) {
        droppedIn = roomKey;
        Say("ran from the ceiling monster");
    }
    const GameState full = QueryState(engine, true);
    const PieceFact* door = nullptr;
    const PieceFact* cabinet = nullptr;
    for (const auto& p : full.pieces) {
        if (p.kind == "door") door = &p;
        if (p.kind == "cabinet" && (!cabinet || std::abs(p.position.x - s.playerPosition.x) <
                                                    std::abs(cabinet->position.x - s.playerPosition.x)))
            cabinet = &p;
    }
    const float toMonster = Reach(yogi->position, s.playerPosition);
    const bool running = yogi->state == "chase" && yogi->height < 1;
    const bool doorFar = !door || std::abs(door->position.x - s.playerPosition.x) > 2.5f;
    if (running && toMonster < kTooClose && doorFar && cabinet) {
        const Vector2 front{cabinet->position.x, cabinet->position.y - kFrontOfCabinet};
        if (WalkTo(engine, s, front, 0.3f) || s.promptKind == "cabinet") {
            Keys(engine, false, false, false, false);
            if (s.promptKind == "cabinet" && !pendingKey && lastFrameTime - shelterPressAt > 1.5) {
                Press(engine, "E");
                shelterPressAt = lastFrameTime;
                Say("hid from the ceiling monster");
            }
        }
        return true;
    }
    if (!door) return false;
    // Along the floor first (pushing up on the way could take a trap door), then into the door.
    if (s.playerPosition.x < door->position.x - 1.5f)
        Keys(engine, true, false, false, false);
    else
        Keys(engine, true, false, true, false);
    return true;
}

}  // namespace sh
