#pragma once
// The health bar: the front bar jumps to the player's health at once, a second bar behind it trails down
// to it, so a hit reads as a shrinking red band.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace sh {

class Player;
class Slider;

class HealthUI : public Component {
public:
    Ref<Slider> healthSlider;
    Ref<Slider> decreaseSlider;
    float decreaseValue = 0;
    Ref<Player> player;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    ListenerId listener = 0;
};

}  // namespace sh
