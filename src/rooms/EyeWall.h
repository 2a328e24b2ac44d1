#pragma once
// An eye set in the wall whose pupil follows the player while the player is in its room, and grows a little
// with the player's depth-weighted distance.
#include "platform/Math.h"
#include "platform/Ref.h"
#include "rooms/Furniture.h"

namespace sh {

class GameObject;

class EyeWall : public Furniture {
public:
    // Level data.
    float radius = 0.1f;   // world units the pupil moves up and down
    float xRatio = 2;      // how much further it moves sideways
    Ref<GameObject> ball;  // the pupil

    // Work values of the last update.
    Vector2 localPos, dir;
    float scaleRatio = 1;

    bool CanInteract() const override { return false; }
    void Notifi(bool) override {}
    void Interact() override {}

    void Update() override;
};

}  // namespace sh
