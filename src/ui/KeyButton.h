#pragma once
// A key and a gamepad button that press the button on this object, as a finger would: only while it is
// shown, usable and not covered by a panel.
#include <string>

#include "platform/Component.h"

namespace sh {

class KeyButton : public Component {
public:
    // Level data: an SDL scancode name ("1", "H", "Page Down") and an SDL gamepad button name ("x",
    // "leftshoulder"); either may be empty.
    std::string key;
    std::string padButton;

    void Awake() override;
    void Update() override;

private:
    int scancode = 0;
    int button = -1;
};

}  // namespace sh
