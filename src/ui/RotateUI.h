#pragma once
// Turns its object steadily about z in game time (loading spinners); negative speeds turn clockwise.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sh {

class RotateUI : public Component {
public:
    float speed = -150;  // degrees per second
    Vector3 angles;      // degrees; z kept in (-360, 360)

    void Update() override;
};

}  // namespace sh
