#include "player/PlayerHud.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include "core/GamePlay.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/InputDevices.h"
#include "platform/Text.h"
#include "player/FlashLight.h"
#include "player/Player.h"
#include "rooms/NotifiItemManager.h"

namespace sh {

namespace {

bool Shown(const Ref<Button>& b) {
    return b && b->gameObject().activeInHierarchy() && b->interactable;
}

}  // namespace

void PlayerHud::Wire() {
    if (wired) return;
    GamePlay* gp = GamePlay::instance(engine());
    if (!gp) return;
    wired = true;
    if (!player) player = gp->player;
    // The prompt and the home screen live here; the run and the prompt manager are told where.
    if (NotifiItemManager* n = gp->notifiItemManager.get()) {
        if (interactBtn) n->interactBtn = &interactBtn->gameObject();
        if (jumpInBtn) n->jumpInBtn = &jumpInBtn->gameObject();
        if (rewardBtn) n->rewardBtn = &rewardBtn->gameObject();
    }
    for (Button* b : {interactBtn.get(), jumpInBtn.get(), rewardBtn.get()})
        if (b) {
            b->gameObject().SetActive(false);
            b->onClick.Add([this] {
                if (GamePlay* g = GamePlay::instance(engine())) g->_Interact();
            });
        }
    if (Button* b = flashLightBtn.get()) b->onClick.Add([this] { ToggleFlashLight(); });
    if (Button* b = playBtn.get()) {
        gp->playBtn = &b->gameObject();
        b->onClick.Add([this] {
            if (GamePlay* g = GamePlay::instance(engine())) g->LetsGo();
        });
    }
    for (Image* bar : {healthBar.get(), batteryBar.get()})
        if (bar) bar->type = ImageType::Filled;
    if (Player* p = player.get())
        healthListener = p->onHealthChanged.Add([this](float, float current) {
            Player* pl = player.get();
            if (Image* bar = healthBar.get(); bar && pl && pl->maxHealth > 0)
                bar->SetFillAmount(current / pl->maxHealth);
        });
}

void PlayerHud::Start() {
    Wire();
}

Button* PlayerHud::ShownPromptButton() const {
    for (const Ref<Button>* b : {&interactBtn, &jumpInBtn, &rewardBtn})
        if (Shown(*b)) return b->get();
    if (Shown(playBtn)) return playBtn.get();
    return nullptr;
}

void PlayerHud::ToggleFlashLight() {
    Player* p = player.get();
    FlashLight* fl = p ? p->flashLight.get() : nullptr;
    if (!fl || p->pepsi) return;
    if (fl->isOn)
        p->TurnFlashLight(false, false);
    else if (fl->battery > 0)
        p->TurnFlashLight(true, false);
}

void PlayerHud::Update() {
    Wire();
    if (Text* t = playText.get())
        if (GamePlay* gp = GamePlay::instance(engine()); gp && !gp->playButtonText.empty())
            if (t->text != gp->playButtonText) t->text = gp->playButtonText;
    if (Player* p = player.get()) {
        if (Image* bar = healthBar.get(); bar && p->maxHealth > 0)
            bar->SetFillAmount(p->currentHealth / p->maxHealth);
        if (Image* bar = batteryBar.get()) {
            FlashLight* fl = p->flashLight.get();
            const float full = fl ? fl->fullBatery() : 0;
            bar->SetFillAmount(fl && full > 0 ? fl->battery / full : 0);
        }
    }
    InputDevices* in = engine().GetSystem<InputDevices>();
    if (!in) return;
    if (in->GetKeyDown(SDL_SCANCODE_E) || in->GetKeyDown(SDL_SCANCODE_RETURN) ||
        in->GetButtonDown(SDL_CONTROLLER_BUTTON_A))
        if (Button* b = ShownPromptButton()) b->onClick.Invoke();
    if ((in->GetKeyDown(SDL_SCANCODE_F) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_Y)) &&
        Shown(flashLightBtn))
        flashLightBtn->onClick.Invoke();
}

void PlayerHud::OnDestroy() {
    if (Player* p = player.get(); p && healthListener) p->onHealthChanged.Remove(healthListener);
}

}  // namespace sh
