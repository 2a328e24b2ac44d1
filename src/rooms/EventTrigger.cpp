/*
 * Sets the flag before raising the event, so entries during it are ignored.
 */
#include "rooms/EventTrigger.h"

namespace sh {

void EventTrigger::OnTriggerEnter2D(Collider2D&) {
    if (triggered) return;
    triggered = true;
    evt.Invoke();
}

}  // namespace sh
