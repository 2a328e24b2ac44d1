#include "player/PlayerHud.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/InputDevices.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "player/FlashLight.h"
#include "player/KeyBindings.h"
#include "player/Player.h"
#include "rooms/NotifiItemManager.h"

namespace sh {

namespace {

bool Shown(const Ref<Button>& b) {
    return b && b->gameObject().activeInHierarchy() && b->interactable;
}

}  // namespace

// A key presses a button only where a finger could reach it: not under a panel drawn over the HUD.
bool ButtonUncovered(Engine& engine, const Button& b) {
    const EventSystem* es = engine.GetSystem<EventSystem>();
    const RectTransform* rt = b.gameObject().GetComponent<RectTransform>();
    if (!es || !rt) return true;
    const Graphic* top = es->Raycast(rt->ScreenPosition());
    for (const Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (t == &b.transform()) return true;
    return !top;
}

void PlayerHud::Wire() {
    if (wired) return;
    GameRun* gp = GameRun::instance(engine());
    if (!gp) return;
    wired = true;
    player_ = gp->player;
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
                if (GameRun* g = GameRun::instance(engine())) g->_Interact();
            });
        }
    // The flashlight counter on that button takes its taps; this only tints it.
    if (Button* b = flashLightBtn.get())
        if (Image* img = b->gameObject().GetComponent<Image>()) buttonColor = img->color;
    // The run hides and shows the top bar; it starts hidden in the level data (the home screen).
    if (GameObject* top = topUI.get()) gp->topUI = top;
    // The button itself starts play once its release has played; keys press it like a finger.
    if (Button* b = playBtn.get()) gp->playBtn = &b->gameObject();
    if (Image* bar = batteryBar.get()) bar->type = ImageType::Filled;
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

void PlayerHud::ShowFlashLightState() {
    Player* p = player_.get();
    FlashLight* fl = p ? p->flashLight.get() : nullptr;
    const float full = fl ? fl->fullBatery() : 0;
    if (Image* bar = batteryBar.get()) bar->SetFillAmount(fl && full > 0 ? fl->battery() / full : 0);
    // With a spare flashlight in the wallet a tap lights a fresh one: only no light and no spare is empty.
    const GameManager* gm = GameManager::instance(engine());
    const int spares = gm && gm->userData() ? gm->userData()->flashLight : 0;
    shownEmpty = fl && !fl->isOn() && fl->battery() <= 0 && spares <= 0;
    if (Button* b = flashLightBtn.get())
        if (Image* img = b->gameObject().GetComponent<Image>())
            img->color = shownEmpty ? def.emptyTint : buttonColor;
}

void PlayerHud::Update() {
    Wire();
    if (Text* t = playText.get())
        if (GameRun* gp = GameRun::instance(engine()); gp && !gp->playButtonText().empty())
            if (t->text != gp->playButtonText()) t->text = gp->playButtonText();
    ShowFlashLightState();
    InputDevices* in = engine().GetSystem<InputDevices>();
    if (!in) return;
    const KeyBindings& keys = KeyBindings::Of(engine());
    if (keys.Down(*in, EAction::Use))
        if (Button* b = ShownPromptButton(); b && ButtonUncovered(engine(), *b)) b->onClick.Invoke();
    if (keys.Down(*in, EAction::Flashlight) && Shown(flashLightBtn)) flashLightBtn->onClick.Invoke();
}

}  // namespace sh
