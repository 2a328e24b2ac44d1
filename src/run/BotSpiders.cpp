// The bot and the spiders. A spider crouches as it takes its aim - where the character will be a fifth of a
// second on - and lands about half a second later; a leap from where one landed before is only heard, as it
// springs. From its own last steps the bot works out where each leap to come lands and walks the way that
// keeps it farthest from all of them until they are down; between leaps it goes on with its room.
#include <algorithm>
#include <cmath>
#include <limits>

#include "run/Bot.h"

namespace sh {

namespace {
constexpr double kCrouch = 0.1;    // seconds from the aim to the spring (0.1 to 0.15): the soonest
constexpr float kAimAhead = 0.2f;  // seconds of the character's motion the leap leads by
constexpr double kFlight = 0.33;   // from the spring to the landing
constexpr double kTrailSeconds = 0.4;
constexpr double kMotionSeconds = 0.1;
constexpr int kPushFrames = 12;
// Turning round costs the character a few frames of standing; the plan counts them against a reversal.
constexpr double kTurnCost = 0.1;
// How long the bot dodges spiders in one room at the most: 12 s of frames.
constexpr int kMostDodgeFrames = 12 * 60;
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
    int count = 0, crouched = 0;
    for (const auto& m : s.monsters)
        if (m.kind == "Spider") ++count, crouched += m.attacking ? 1 : 0;
    const bool spiders = count > 0;
    const int leaps =
        static_cast<int>(std::count(s.sounds.begin(), s.sounds.end(), std::string("spiderJump")));
    const int newLeaps = std::max(0, leaps - spiderLeapsHeard);
    const int newCrouches = std::max(0, crouched - spidersCrouched);
    spiderLeapsHeard = leaps;
    spidersCrouched = crouched;
    if (spiders && s.health < spiderHealthSeen) Say("bitten by a spider");
    spiderHealthSeen = s.health;
    const double now = lastFrameTime;
    if (!spiders || s.playerState == "hide" || s.goingThroughDoor) {
        spiderBlockedDir = 0;
        spiderTrail.clear();
        spiderLandings.clear();
        return false;
    }
    // Spiders that keep leaping would keep a player dodging for good: after a while in a room, the bot
    // takes its chances and gets on with the room (a bite costs a spider).
    if (spiderDodgeFrames > kMostDodgeFrames) return false;
    const Vector2 me = s.playerPosition;
    // The body moves on the physics steps, not every frame: the motion is read over a few frames.
    float vx = 0;
    for (const auto& [t0, p0] : spiderTrail)
        if (now - t0 <= kMotionSeconds + 1e-6) {
            if (now > t0) vx = (me.x - p0.x) / static_cast<float>(now - t0);
            break;
        }
    if (std::abs(vx) > 0.5f) walkSpeedSeen = std::abs(vx);
    // Held one way for a while without moving: something is in the way on that side. A turn or a stagger
    // stands the character still for a moment too, so only a steady push counts.
    const int held = right == left ? 0 : (right ? 1 : -1);
    spiderHeldFrames = held != 0 && held == spiderHeldDir ? spiderHeldFrames + 1 : 0;
    spiderHeldDir = held;
    if (s.playerState == "move" && spiderHeldFrames >= kPushFrames && std::abs(vx) < 0.05f)
        spiderBlockedDir = held;
    if (spiderBlockedDir != 0 && vx * static_cast<float>(spiderBlockedDir) < -0.5f) spiderBlockedDir = 0;
    spiderTrail.emplace_back(now, me);
    std::erase_if(spiderTrail, [&](const auto& e) { return now - e.first > kTrailSeconds; });
    // A spider seen to crouch aims now.
    for (int i = 0; i < newCrouches; ++i)
        spiderLandings.emplace_back(now + kCrouch + kFlight, me.x + vx * kAimAhead);
    if (newCrouches > 0) spiderCrouchSeenAt = now;
    // A spring heard with no crouch seen just before: a leap again from where it landed, aimed a moment ago.
    if (now - spiderCrouchSeenAt > kCrouch + 0.05)
        for (int i = 0; i < newLeaps; ++i) {
            std::size_t a = 0, b = 0;
            while (a + 1 < spiderTrail.size() && spiderTrail[a + 1].first <= now - kCrouch - kMotionSeconds)
                ++a;
            while (b + 1 < spiderTrail.size() && spiderTrail[b + 1].first <= now - kCrouch) ++b;
            const auto& [ta, pa] = spiderTrail[a];
            const auto& [tb, pb] = spiderTrail[b];
            const float va = tb > ta ? (pb.x - pa.x) / static_cast<float>(tb - ta) : 0;
            spiderLandings.emplace_back(now + kFlight, pb.x + va * kAimAhead);
        }
    std::erase_if(spiderLandings, [&](const auto& l) { return l.first < now; });
    if (spiderLandings.empty()) return false;
    // Stand, or walk either way: whichever leaves the most room at every landing still to come.
    int best = 0;
    float bestGap = -1;
    for (int dir : {held, 1, -1, 0}) {
        if (dir != 0 && dir == spiderBlockedDir) continue;
        const double lost = dir != 0 && held != 0 && dir != held ? kTurnCost : 0;
        float gap = std::numeric_limits<float>::max();
        for (const auto& [at, x] : spiderLandings) {
            const double walked = std::max(0.0, at - now - lost);
            gap = std::min(
                gap,
                std::abs(me.x + static_cast<float>(dir) * walkSpeedSeen * static_cast<float>(walked) - x));
        }
        if (gap > bestGap + 0.05f) best = dir, bestGap = gap;
    }
    Say("dodged a spider");
    ++spiderDodgeFrames;
    Keys(engine, best > 0, best < 0, false, false);
    // A piece left in mid-use (a table with a drawer still shut) is walked back to and used on afterwards,
    // not taken as done because its prompt went out of reach.
    if (taskIndex < tasks.size() && tasks[taskIndex].goal == Goal::Use && phase > 0) phase = phaseFrames = 0;
    return true;
}

}  // namespace sh
