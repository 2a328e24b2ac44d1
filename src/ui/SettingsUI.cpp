/*
 * Shows one panel as either settings or pause screen, depending on atHome, and stops game time for
 * the latter. Open takes atHome from its caller; when the object is merely activated, OnEnable
 * works it out through InPlay. Both lead to Apply, and OnDisable sets time running again, so
 * closing has to end in deactivation.
 */
#include "ui/SettingsUI.h"

#include "core/GameRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "player/Player.h"
#include "ui/ChangeSceneEffect.h"
#include "ui/ClosePanel.h"
#include "ui/FakeLoad.h"
#include "ui/KeyRemapUI.h"

namespace sh {

bool SettingsUI::InPlay(Engine& engine) {
    GameRun* gp = GameRun::instance(engine);
    if (!gp) return false;
    const GameObject* top = gp->topUI.get();
    const Player* p = gp->player.get();
    return top && top->activeSelf() && p && !p->pepsi();
}

void SettingsUI::Open(bool home) {
    atHome = home;
    // Tells OnEnable, which may run inside SetActive, to keep the caller's atHome. Apply follows
    // separately because a panel that is already active gets no OnEnable.
    opening = true;
    gameObject().SetActive(true);
    opening = false;
    Apply();
}

void SettingsUI::OnEnable() {
    // Opened by the run's settings button (which only activates the panel): at home unless play is on.
    if (!opening) atHome = !InPlay(engine());
    Apply();
}

void SettingsUI::Apply() {
    // The panel always opens on its settings, not on the controls screen it was left on.
    if (KeyRemapUI* r = remap.get(); r && r->isOpen()) r->_back();
    if (Text* t = labelText.get()) t->SetText(atHome ? "SETTINGS" : "PAUSED");
    if (Text* t = closeLabel.get()) t->SetText(atHome ? "back" : "resume");
    if (!atHome) engine().time().SetTimeScale(0);
    if (GameObject* h = homeBtn.get()) {
        h->SetActive(!atHome);
        if (Transform* row = h->transform().parent()) row->gameObject().SetActive(!atHome);
    }
}

void SettingsUI::OnDisable() {
    engine().time().SetTimeScale(1);
}

void SettingsUI::_close() {
    if (!gameObject().activeSelf()) return;
    if (KeyRemapUI* r = remap.get(); r && r->isOpen()) {
        r->_back();
        // The first call only leaves the controls screen; another one closes the panel.
        return;
    }
    if (ClosePanel* cp = gameObject().GetComponent<ClosePanel>())
        cp->Close();
    else
        gameObject().SetActive(false);
}

void SettingsUI::_goHome() {
    Ref<SettingsUI> self(this);
    // Run by the cover, or directly when there is none. The panel may be gone by then, hence the
    // Ref. Deactivating it also restarts game time through OnDisable.
    auto covered = [self] {
        SettingsUI* ui = self.get();
        if (!ui) return;
        if (GameRun* gp = GameRun::instance(ui->engine())) gp->GoHome();
        ui->gameObject().SetActive(false);
    };
    ChangeSceneEffect* e = changeScene ? changeScene.get() : SceneCover(engine());
    if (e)
        e->Play(1, 2, covered);
    else
        covered();
}

}  // namespace sh
