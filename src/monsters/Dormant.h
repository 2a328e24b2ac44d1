#pragma once
// What the two dormant kinds (the toilet monster, the statue) share: the trigger area that wakes them, and
// the way they come to: a short wait, a turn to face the player, a second short wait, then a decision.
#include <functional>

#include "platform/Component.h"

namespace sh {

class Collider2D;
class Monster;

// A trigger area that tells the monster it belongs to when a body walks into it. Trigger calls reach only
// the components on the collider's own object, so the area sits on a child of the monster and hands the
// call on to whatever the monster set.
class WakeArea : public Component {
public:
    std::function<void(Collider2D&)> onBodyEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        if (onBodyEnter) onBodyEnter(other);
    }
};

namespace dormant {
// The player is there to be caught by `m`.
bool Attackable(const Monster& m);
// Writes the monster's place into its saved record.
void KeepPosition(Monster& m);
// Runs down `first`, turning to the player on the frame it runs out, then `second`; true on the frame the
// second runs out (once).
bool TwoWaits(Monster& m, float& first, float& second);
}  // namespace dormant

}  // namespace sh
