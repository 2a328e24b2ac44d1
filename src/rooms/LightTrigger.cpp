/*
 * Asks the player's current room to flicker its lights, once; the trigger is spent even when no
 * player or room is found.
 */
#include "rooms/LightTrigger.h"

#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "rooms/Room.h"

namespace sh {

void LightTrigger::OnTriggerEnter2D(Collider2D&) {
    if (triggered) return;
    triggered = true;
    GameRun* gp = GameRun::instance(engine());
    PlayerHands* p = gp ? gp->hands() : nullptr;
    if (Room* r = p ? p->currentRoom().get() : nullptr) r->LightFlashing(flashCount, 0.02f, 0.04f);
}

}  // namespace sh
