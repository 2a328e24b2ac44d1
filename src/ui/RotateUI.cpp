/*
 * Adds speed times frame time to z, wrapped by fmod to stay bounded.
 */
#include "ui/RotateUI.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"

namespace sh {

void RotateUI::Update() {
    angles.z = std::fmod(angles.z + speed * time().deltaTime(), 360.f);
    transform().SetEulerAngles(angles);
}

}  // namespace sh
