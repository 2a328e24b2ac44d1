#pragma once
// A trigger area that makes the current room's lights flicker the first time a body walks into it.
#include "platform/Component.h"

namespace sh {

class Collider2D;

class LightTrigger : public Component {
public:
    int flashCount = 4;
    bool triggered = false;  // not saved

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace sh
