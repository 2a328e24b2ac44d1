#pragma once
// Turns the joystick's reading into exactly one event each frame: look, move (with the direction) or stop.
// The player states subscribe to them.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "player/VJoystick.h"

namespace sh {

class InputManager : public Component {
public:
    using Move = Event<Vector2>;
    using Gen = Event<>;

    Ref<VJoystick> joystick;
    Move OnLook, OnMove;
    Gen OnStop;

    // Hides (true) or shows the joystick; hidden, every frame raises OnStop.
    void Freeze(bool value);

    void Update() override;
};

}  // namespace sh
