#pragma once
// The first HUD: the use prompt's buttons (interact, jump in, reward), the health bar, the flashlight
// button and the home screen's play button. Keys and the gamepad press the same buttons: E, Enter or A the
// shown prompt button (or play on the home screen), F or Y the flashlight.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace sh {

class Button;
class Image;
class Text;
class Player;

class PlayerHud : public Component {
public:
    // Level data.
    Ref<Button> interactBtn, jumpInBtn, rewardBtn;
    Ref<Button> flashLightBtn;
    Ref<Image> healthBar;   // Filled; the share of health left
    Ref<Image> batteryBar;  // Filled; the share of battery left
    Ref<Button> playBtn;
    Ref<Text> playText;  // "play" or "continue"

    Ref<Player> player;

    // The button that E / Enter / gamepad A press now, or null.
    Button* ShownPromptButton() const;
    // The flashlight button's action: switch the light when there is battery (or it is on).
    void ToggleFlashLight();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    ListenerId healthListener = 0;
    bool wired = false;
    void Wire();
};

}  // namespace sh
