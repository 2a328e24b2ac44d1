/*
 * Small helpers for monsters that lie in wait: they check the player, save a place and count down
 * the pause before acting.
 */
#include "monsters/Dormant.h"

#include "monsters/Monster.h"
#include "platform/Time.h"
#include "player/Player.h"

namespace sh::dormant {

bool Attackable(const Monster& m) {
    return m.player() && m.player()->CanAttackBy(m);
}

void KeepPosition(Monster& m) {
    m.status->posX = m.position().x;
    m.status->posY = m.position().y;
}

bool TwoWaits(Monster& m, float& first, float& second) {
    const float dt = m.time().deltaTime();
    if (first > 0) {
        first -= dt;
        if (first <= 0 && m.player()) m.LookAt(m.player()->position().x);
        return false;
    }
    if (second <= 0) return false;
    second -= dt;
    // A spent second wait stays at or below zero, so later calls return false above.
    return second <= 0;
}

}  // namespace sh::dormant
