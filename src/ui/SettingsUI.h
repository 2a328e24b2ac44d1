#pragma once
// The settings panel. Opened at the home position it is the settings screen; opened during play it is the
// pause screen: game time stops while it is up and a button leads back home. Game time runs again whenever
// the panel goes away, however that happens.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class Text;
class GameObject;
class ChangeSceneEffect;
class KeyRemapUI;

class SettingsUI : public Component {
public:
    Ref<Text> labelText;
    Ref<GameObject> homeBtn;             // inside a row object, which is shown and hidden with it
    Ref<ChangeSceneEffect> changeScene;  // the game's one cover when left empty
    Ref<Text> closeLabel;                // optional: "back" at home, "resume" in play
    Ref<KeyRemapUI> remap;               // optional: the controls screen inside the panel

    bool atHome = true;

    // The run is under way: play has started and the player is up. Pausing only makes sense then.
    static bool InPlay(Engine& engine);

    void Open(bool atHome);
    // Back home under the cover: 1 s to cover, 2 s to uncover.
    void _goHome();
    // Closes with the panel's closing animation (real time) when it has one; from the controls screen it
    // goes back to the settings first.
    void _close();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    bool opening = false;
};

}  // namespace sh
