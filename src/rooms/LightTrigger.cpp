#include "rooms/LightTrigger.h"

#include "core/GamePlay.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

void LightTrigger::OnTriggerEnter2D(Collider2D&) {
    if (triggered) return;
    triggered = true;
    GamePlay* gp = GamePlay::instance(engine());
    Player* p = gp ? gp->player.get() : nullptr;
    if (Room* r = p ? p->currentRoom.get() : nullptr) r->LightFlashing(flashCount, 0.02f, 0.04f);
}

}  // namespace sh
