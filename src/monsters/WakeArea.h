#pragma once
// A trigger area that tells the monster it belongs to when a body walks into it. Trigger calls reach only
// the components on the collider's own object, so the area sits on a child of the monster and hands the
// call on to whatever the monster set.
#include <functional>

#include "platform/Component.h"

namespace sh {

class Collider2D;

class WakeArea : public Component {
public:
    std::function<void(Collider2D&)> onBodyEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        if (onBodyEnter) onBodyEnter(other);
    }
};

}  // namespace sh
