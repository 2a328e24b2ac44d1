// The bot and the spiders: a leap is heard as it starts and aims where the player was heading a moment
// before, so a change of motion at that sound - turning back when walking, setting off when standing - takes
// the character out from under it. Between leaps the bot goes on with its room.
#include <algorithm>
#include <cmath>

#include "run/Bot.h"

namespace sh {

namespace {
// The flight lasts a third of a second; this much walking carries the body clear of the bite.
constexpr int kDodgeFrames = 26;
}  // namespace

bool Bot::DodgeSpiders(Engine& engine, const GameState& s) {
    const MonsterFact* nearest = nullptr;
    for (const auto& m : s.monsters)
        if (m.kind == "Spider" && (!nearest || std::abs(m.position.x - s.playerPosition.x) <
                                                   std::abs(nearest->position.x - s.playerPosition.x)))
            nearest = &m;
    const int leaps =
        static_cast<int>(std::count(s.sounds.begin(), s.sounds.end(), std::string("spiderJump")));
    const bool newLeap = leaps > spiderLeapsHeard;
    spiderLeapsHeard = leaps;
    if (!nearest || s.playerState == "hide" || s.goingThroughDoor) {
        dodgeFrames = 0;
        return false;
    }
    if (newLeap) {
        if (dodgeFrames == 0) Say("dodged a spider");
        if (right != left)
            dodgeDir = right ? -1 : 1;  // walking: turn back
        else if (dodgeFrames == 0)
            dodgeDir = nearest->position.x <= s.playerPosition.x ? 1 : -1;  // standing: away from it
        else
            dodgeDir = -dodgeDir;  // a second leap mid-step: the step itself was aimed at
        dodgeFrames = kDodgeFrames;
    }
    if (dodgeFrames == 0) return false;
    --dodgeFrames;
    Keys(engine, dodgeDir > 0, dodgeDir < 0, false, false);
    return true;
}

}  // namespace sh
