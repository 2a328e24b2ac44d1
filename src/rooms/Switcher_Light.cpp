/*
 * Sets the connected bulb to lightOnTrigger when the player enters the area and to the opposite
 * when the player leaves, ignoring other bodies.
 */
#include "rooms/Switcher_Light.h"

#include "core/PlayerHands.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "rooms/LightBulb.h"

namespace sh {

void Switcher_Light::Init(std::shared_ptr<LightSwitcherStatus> status) {
    // With a saved record the bulb is left as it is.
    if (status) {
        thisStatus = std::move(status);
        return;
    }
    thisStatus = std::make_shared<LightSwitcherStatus>();
    // The bulb starts opposite to what walking in gives.
    if (LightBulb* b = connectedLightBulb.get()) b->TurnTheLight(!lightOnTrigger, false);
}

void Switcher_Light::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().GetComponentInParent<PlayerHands>() || !thisStatus) return;
    if (switchOnlyOnce && thisStatus->switched) return;
    thisStatus->switched = true;
    if (LightBulb* b = connectedLightBulb.get()) b->TurnTheLight(lightOnTrigger, true);
}

void Switcher_Light::OnTriggerExit2D(Collider2D& other) {
    if (!other.gameObject().GetComponentInParent<PlayerHands>() || !thisStatus) return;
    // The first entry has set switched, so with switchOnlyOnce leaving changes nothing: a bulb lit
    // by walking in stays lit.
    if (switchOnlyOnce && thisStatus->switched) return;
    if (LightBulb* b = connectedLightBulb.get()) b->TurnTheLight(!lightOnTrigger, true);
}

}  // namespace sh
