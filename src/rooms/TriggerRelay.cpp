/*
 * Passes the trigger callbacks of its own object on to the live, enabled components of the parent
 * object, and does nothing without a parent.
 */
#include "rooms/TriggerRelay.h"

#include "platform/GameObject.h"

namespace sh {

template <class Fn>
void TriggerRelay::Forward(Fn fn) {
    Transform* parent = transform().parent();
    if (!parent) return;
    GameObject& go = parent->gameObject();
    // By index: a callback may add components.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        // Checked right before each call, since an earlier callback may have disabled or destroyed
        // this component.
        if (c && c->alive() && c->isActiveAndEnabled()) fn(*c);
    }
}

void TriggerRelay::OnTriggerEnter2D(Collider2D& other) {
    Forward([&](Component& c) { c.OnTriggerEnter2D(other); });
}
void TriggerRelay::OnTriggerStay2D(Collider2D& other) {
    Forward([&](Component& c) { c.OnTriggerStay2D(other); });
}
void TriggerRelay::OnTriggerExit2D(Collider2D& other) {
    Forward([&](Component& c) { c.OnTriggerExit2D(other); });
}

}  // namespace sh
