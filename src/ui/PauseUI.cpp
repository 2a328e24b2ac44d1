/*
 * Polls the back inputs each frame to open or close the settings panel, then brings the corner
 * button in line with the result. Whether the panel is open is read from its object's active flag
 * and not stored here, so a panel closed by other means is noticed as well.
 */
#include "ui/PauseUI.h"

#include <SDL_scancode.h>

#include "core/GameRun.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/InputDevices.h"
#include "player/KeyBindings.h"
#include "ui/KeyRemapUI.h"
#include "ui/SettingsUI.h"

namespace sh {

void PauseUI::Awake() {
    // Hands the panel's object to the run; without a panel or a run nothing is registered.
    if (SettingsUI* p = panel.get()) {
        if (GameRun* gp = GameRun::instance(engine())) gp->settingsUI = &p->gameObject();
    }
}

bool PauseUI::panelOpen() const {
    const SettingsUI* p = panel.get();
    return p && p->gameObject().activeSelf();
}

void PauseUI::_open() {
    if (SettingsUI* p = panel.get(); p && !panelOpen()) p->Open(!SettingsUI::InPlay(engine()));
}

void PauseUI::_close() {
    if (SettingsUI* p = panel.get(); p && panelOpen()) p->_close();
}

bool PauseUI::BackPressed() const {
    const InputDevices* in = engine().GetSystem<InputDevices>();
    // The gamepad's Back closes and pauses as the phone's back key does, whatever Start was remapped to.
    return in && (KeyBindings::Of(engine()).Down(*in, EAction::Pause) ||
                  in->GetButtonDown(SDL_CONTROLLER_BUTTON_BACK));
}

void PauseUI::Update() {
    // A press awaited for a new binding must not also pause or close the panel. With the panel
    // closed outside play, a back press does nothing.
    if (BackPressed() && !KeyRemapUI::AnyListening(engine())) {
        if (panelOpen())
            _close();
        else if (SettingsUI::InPlay(engine()))
            _open();
    }
    // Comes after the toggle, so the button follows in the same frame.
    ShowCorner();
}

void PauseUI::ShowCorner() {
    GameObject* btn = cornerBtn.get();
    if (!btn) return;
    const bool inPlay = SettingsUI::InPlay(engine());
    GameRun* gp = GameRun::instance(engine());
    const GameObject* play = gp ? gp->playBtn.get() : nullptr;
    // A visible play button is what counts as being at home; when neither this nor play holds, the
    // corner button is hidden.
    const bool atHome = play && play->activeInHierarchy();
    const bool show = !panelOpen() && (inPlay || atHome);
    if (btn->activeSelf() != show) btn->SetActive(show);
    if (Image* icon = cornerIcon.get()) {
        const std::string& want = inPlay ? playIcon : homeIcon;
        if (icon->sprite != want) icon->sprite = want;
    }
}

void PauseUI::OnApplicationPause(bool paused) {
    // Coming back to a running monster is no way to return to a game: it waits, paused.
    if (paused && !panelOpen() && SettingsUI::InPlay(engine())) _open();
}

}  // namespace sh
