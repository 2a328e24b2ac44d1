// The bot and the ceiling monster. Its fall and the moment it stands after landing leave time to get out of
// its way: out through the exit door when the bot is through it, or far enough past it, before it can run;
// else into the nearest wardrobe, where the bot stays until the monster has climbed out of sight. Coming
// out makes it drop again somewhere else, and that drop is weighed the same way: the door when it leaves
// the way clear, back into the wardrobe when it does not.
#include "run/BotYogi.h"

#include <algorithm>
#include <cmath>

#include "run/Bot.h"

namespace sh {

namespace {
constexpr float kUpHigh = 11;          // its body this high above its spot: gone up out of sight
constexpr float kOnTheFloor = 0.05f;   // its body this low: standing on its spot
constexpr float kDropHeight = 12;      // where a fall starts
constexpr float kStartled = 0.3f;      // what is left of a fright the bot is in

float Reach(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return Vector2{d.x, d.y * 4}.magnitude();
}

float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

// Seconds of a fall left at `height`: it falls with a steady pull, from rest at the top.
float FallLeft(float height) {
    const float fallen = std::clamp((kDropHeight - height) / kDropHeight, 0.f, 1.f);
    return dropper::kFallSeconds * (1 - std::sqrt(fallen));
}
}  // namespace

float NearestItComes(const DropperSight& s, float target, float enterSeconds) {
    using namespace dropper;
    constexpr float dt = 1.f / 60;
    float me = s.me, it = s.monster;
    float frozen = s.frozenFor, until = s.running ? 0 : s.untilItRuns, entering = enterSeconds;
    float nearest = 1e6f;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        if (until > 0) {
            until -= dt;
        } else {
            // Running, it closes the depth between them too: only the width is left to count.
            const float gap = me - it;
            nearest = std::min(nearest, std::abs(gap));
            it += SignOf(gap) * std::min(kItsSpeed * dt, std::abs(gap));
        }
        if (frozen > 0) {
            frozen -= dt;
        } else if (me != target) {
            me += SignOf(target - me) * std::min(kPlayerSpeed * dt, std::abs(target - me));
        } else if ((entering -= dt) <= 0) {
            return nearest;
        }
    }
    return nearest;
}

DropperMove ChooseAgainstTheDropper(const DropperSight& s) {
    using namespace dropper;
    const float clear = kItsReach + kMargin;
    const float byDoor = NearestItComes(s, s.door, kIntoDoor);
    if (byDoor >= clear) return DropperMove::ForTheDoor;
    if (!s.wardrobe) return DropperMove::ForTheDoor;
    const float byWardrobe = NearestItComes(s, *s.wardrobe, kIntoWardrobe);
    return byWardrobe >= clear || byWardrobe > byDoor ? DropperMove::IntoWardrobe : DropperMove::ForTheDoor;
}

bool Bot::RunFromTheDropper(Engine& engine, const GameState& s) {
    const MonsterFact* yogi = nullptr;
    for (const auto& m : s.monsters)
        if (m.kind == "RoomMonster_Yogi") yogi = &m;
    if (!yogi || s.goingThroughDoor) {
        droppedIn.clear();
        dropperStoodAt = -1;
        return false;
    }
    const bool falling = yogi->state == "appear";
    const bool standing = yogi->state == "idle" && yogi->height < kOnTheFloor;
    const bool running = yogi->state == "chase" || yogi->attacking;
    if (!standing)
        dropperStoodAt = -1;
    else if (dropperStoodAt < 0)
        dropperStoodAt = lastFrameTime;
    if (s.playerState == "hide") {
        // Out by the stick once it has gone up; it drops again as soon as it can reach the bot.
        const bool upHigh = !falling && yogi->height >= kUpHigh;
        Keys(engine, upHigh, false, false, false);
        if (upHigh) Say("came out under the ceiling monster");
        return true;
    }
    if (droppedIn != roomKey) {
        droppedIn = roomKey;
        Say("ran from the ceiling monster");
    }
    if (!falling && !standing && !running) {
        // On its way up, or up there: it is about to drop anew, on a spot not yet known.
        Keys(engine, false, false, false, false);
        return true;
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
    if (!door) return false;
    DropperSight sight;
    sight.me = s.playerPosition.x;
    sight.monster = yogi->position.x;
    sight.reach = Reach(yogi->position, s.playerPosition);
    sight.running = running;
    if (falling)
        sight.untilItRuns = FallLeft(yogi->height) + dropper::kStandsAtLeast;
    else if (standing)
        sight.untilItRuns =
            std::max(0.f, dropper::kStandsAtLeast - static_cast<float>(lastFrameTime - dropperStoodAt));
    sight.frozenFor = (falling ? dropper::kLandingFright : 0) + (s.playerState == "scared" ? kStartled : 0);
    sight.door = door->position.x;
    if (cabinet) sight.wardrobe = cabinet->position.x;
    const DropperMove move = ChooseAgainstTheDropper(sight);
    if (move == DropperMove::IntoWardrobe) {
        if (ReachWardrobe(engine, s, *cabinet) && !pendingKey && lastFrameTime - shelterPressAt > 1.5) {
            Press(engine, "E");
            shelterPressAt = lastFrameTime;
            Say("hid from the ceiling monster");
        }
        return true;
    }
    // Along the floor first (pushing up on the way could take a trap door), then into the door.
    const float dx = door->position.x - s.playerPosition.x;
    Keys(engine, dx > -1.5f, dx < -1.5f, std::abs(dx) < 1.5f, false);
    return true;
}

}  // namespace sh
