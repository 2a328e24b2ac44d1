#pragma once
// What opens and closes the settings panel: the corner button (a gear at home, a pause sign in play),
// Escape, the gamepad's Start or Back and the phone's back key (pause in play, close the open panel
// elsewhere), and the app losing focus during play.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class SettingsUI;
class GameObject;
class Image;

class PauseUI : public Component {
public:
    Ref<SettingsUI> panel;
    Ref<GameObject> cornerBtn;
    Ref<Image> cornerIcon;
    std::string homeIcon = "ui/icon_gear";
    std::string playIcon = "ui/icon_pause";

    // Opens the panel as the pause screen in play, as the settings screen at home.
    void _open();
    // Closes the open panel; nothing when none is open.
    void _close();
    bool panelOpen() const;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool BackPressed() const;
    void ShowCorner();
};

}  // namespace sh
