#pragma once
// The first HUD: the use prompt's buttons (interact, jump in, reward), the top bar (health and the
// flashlight button; hidden on the home screen) and the home screen's play button. Keys and the gamepad
// press the same buttons: E, Enter or A the shown prompt button (or play on the home screen), F or Y the
// flashlight counter.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Button;
class Image;
class Text;
class Player;
class GameObject;

class Engine;

// A key presses a button only where a finger could reach it: not under a panel drawn over the HUD.
bool ButtonUncovered(Engine& engine, const Button& button);

// What the level data tunes on the HUD.
struct PlayerHudDef {
    Color emptyTint{0.45f, 0.45f, 0.45f, 1};  // the flashlight button with an empty battery
};

class PlayerHud : public Component {
public:
    PlayerHudDef def;

    // Parts of the template (level data).
    Ref<Button> interactBtn, jumpInBtn, rewardBtn;
    Ref<Button> flashLightBtn;
    Ref<Image> healthBar;   // the health bar's front fill (HealthUI moves it)
    Ref<Image> batteryBar;  // Filled; the share of battery left
    Ref<Button> playBtn;
    Ref<Text> playText;     // "play" or "continue"
    Ref<GameObject> topUI;  // the run shows it during play only

    // ---- run-time state ----
    // The run's player, taken when the HUD first finds the run (null before).
    Player* player() const { return player_.get(); }

    // The button that E / Enter / gamepad A press now, or null.
    Button* ShownPromptButton() const;
    // The flashlight button shows an empty battery (greyed, bar at zero).
    bool flashLightEmpty() const { return shownEmpty; }

    void Start() override;
    void Update() override;

private:
    Ref<Player> player_;
    bool wired = false;
    bool shownEmpty = false;
    Color buttonColor = Color::White();
    void Wire();
    void ShowFlashLightState();
};

}  // namespace sh
