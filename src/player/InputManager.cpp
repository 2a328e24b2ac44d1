/*
 * Polls the joystick and raises one event per frame; looking wins over moving, and a missing or
 * inactive joystick counts as a stop.
 */
#include "player/InputManager.h"

namespace sh {

void InputManager::Freeze(bool value) {
    if (joystick) joystick->Hide(value);
}

void InputManager::Update() {
    VJoystick* j = joystick.get();
    if (j && j->isActiveAndEnabled()) j->PollDevices();
    if (j && j->isActiveAndEnabled() && j->isLooking)
        OnLook.Invoke(j->direction);
    else if (j && j->isActiveAndEnabled() && j->isMoving)
        OnMove.Invoke(j->direction);
    else
        OnStop.Invoke();
}

}  // namespace sh
