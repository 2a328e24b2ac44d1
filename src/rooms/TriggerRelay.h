#pragma once
// Hands the trigger callbacks of its object's collider to the components of the parent object: door
// triggers sit on a child (placed in front of the leaf) while the door's logic sits on the door itself.
#include "platform/Component.h"

namespace sh {

class TriggerRelay : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    template <class Fn>
    void Forward(Fn fn);
};

}  // namespace sh
