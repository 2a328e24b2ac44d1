/*
 * Shows the stock of one item kind and turns taps into uses of it. Awake subscribes to the event
 * that matches kind(), OnEnable reads the wallet afresh, and OnItemAmountChanged redraws on later
 * changes; the tap handlers change the wallet and leave the displayed count alone. FlashLightUI
 * shares one text between stock and battery seconds, with its update flag marking that the battery
 * display is on.
 */
#include "ui/StockCounters.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "player/FlashLight.h"
#include "player/Player.h"
#include "rooms/PickableItem.h"
#include "services/RewardRequest.h"
#include "ui/ShakeUI.h"

namespace sh {

namespace {
void ShakeOf(Component& c) {
    if (ShakeUI* s = c.gameObject().GetComponent<ShakeUI>()) s->Shake();
}
}  // namespace

// ---- common ----

Event<int, int>* StockCounter::Source() const {
    // The cast lets this const method call engine() on a non-const object.
    GameManager* gm = GameManager::instance(const_cast<StockCounter*>(this)->engine());
    if (!gm) return nullptr;
    switch (kind()) {
        case EPickable::Coin:
            return &gm->onCoinChanged;
        case EPickable::Vitamin_Bottle:
            return &gm->onVitaminChanged;
        case EPickable::Lockpick:
            return &gm->onLockpickChanged;
        case EPickable::Flash_Light:
            return &gm->onFlashlightChanged;
        default:
            // With no event Awake adds no listener, and the count is then read only in OnEnable.
            return nullptr;
    }
}

void StockCounter::Awake() {
    if (Event<int, int>* e = Source())
        listener = e->Add([this](int changed, int now) { OnItemAmountChanged(changed, now); });
}

void StockCounter::OnDestroy() {
    // The event is looked up again rather than kept, so a manager that is already gone is skipped.
    if (listener)
        if (Event<int, int>* e = Source()) e->Remove(listener);
}

UserData* StockCounter::wallet() const {
    GameManager* gm = GameManager::instance(const_cast<StockCounter*>(this)->engine());
    return gm ? gm->userData().get() : nullptr;
}

Player* StockCounter::thePlayer() {
    // Looked up for as long as the reference is empty, so a counter enabled before the run has a
    // player can still find one on a later tap.
    if (!player)
        if (GameRun* gp = GameRun::instance(engine())) player = gp->player;
    return player.get();
}

void StockCounter::OnEnable() {
    const UserData* w = wallet();
    // No wallet counts as a stock of 0, which also shows the offer mark.
    current = w ? w->GetItem(kind()) : 0;
    thePlayer();
    ShowAmount();
    ShowOffer(current == 0);
}

void StockCounter::OnItemAmountChanged(int, int now) {
    current = now;
    ShowAmount();
    ShowOffer(current == 0);
}

void StockCounter::ShowAmount() {
    if (Text* t = amountText.get()) t->SetText(std::to_string(current));
}

void StockCounter::ShowOffer(bool show) {
    if (GameObject* o = rewardObj.get()) o->SetActive(show);
}

void StockCounter::BindClick() {
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Add([this] { _click(); });
}

void StockCounter::OfferOne() {
    // The reward may arrive after this counter is gone, so the callback goes through a Ref and
    // fetches the wallet then; without either it grants nothing.
    Ref<StockCounter> self(this);
    const EPickable k = kind();
    const std::string placement = "hud_" + std::string(NameOf(k));
    const bool asked = RequestReward(engine(), placement, [self, k] {
        StockCounter* c = self.get();
        UserData* w = c ? c->wallet() : nullptr;
        if (!w) return;
        if (k == EPickable::Vitamin_Bottle) w->AddVitamin(1, true);
        if (k == EPickable::Lockpick) w->AddLockpick(1, true);
        if (k == EPickable::Flash_Light) w->AddFlashLight(1, true);
    });
    if (!asked) ShakeOf(*this);
}

// ---- vitamin ----

void VitaminUI::_click() {
    UserData* w = wallet();
    Player* p = thePlayer();
    if (!w || !p || p->pepsi()) return;
    // Stock is tested before health, so an empty counter makes its offer even at full health.
    if (w->vitamin <= 0) return OfferOne();
    // Nothing to heal: the bottle stays in the wallet and the counter says so.
    if (p->isFullHealth()) return ShakeOf(*this);
    p->Heal(100);
    w->AddVitamin(-1, true);
}

// ---- lockpick ----

void LockpickUI::_click() {
    UserData* w = wallet();
    Player* p = thePlayer();
    if (!w || !p || p->pepsi()) return;
    if (w->lockpick <= 0) return OfferOne();
    // Tested before the item is made, so a full hand leaves nothing to undo.
    if (p->currentHoldItem()) return ShakeOf(*this);
    GameRun* gp = GameRun::instance(engine());
    GameObject* made = gp ? gp->GetPickableItem(EPickable::Lockpick) : nullptr;
    PickableItem* item = made ? made->GetComponent<PickableItem>() : nullptr;
    if (!item) return;
    if (SoundManager* sm = SoundManager::instance(engine())) sm->PlaySfx(gp->gameData().itemPopOut, 0, 0.8f);
    // A player at (5, 1) with axisDir x of -1 gets the lockpick at (3, 4).
    const Vector2 at = p->position();
    made->transform().SetPosition({at.x + 2.f * static_cast<float>(p->axisDir().x), at.y + 3.f, 0});
    // The wallet pays only for a lockpick the hand has taken.
    if (p->PickItem(*item, 0))
        w->AddLockpick(-1, true);
    else
        engine().scene().Destroy(made);
}

// ---- flashlight ----

float FlashLightUI::Battery() {
    Player* p = thePlayer();
    const FlashLight* fl = p ? p->flashLight.get() : nullptr;
    // No player or no flashlight reads as an empty battery.
    return fl ? fl->battery() : 0;
}

void FlashLightUI::OnEnable() {
    StockCounter::OnEnable();
    // Clearing the flag makes the next Update with charge left switch the battery display on again
    // and hide the offer mark that the base call may have shown.
    update = false;
    if (Text* t = amountText.get()) t->color = Color::White();
}

void FlashLightUI::OnItemAmountChanged(int, int now) {
    current = now;
    if (Text* t = amountText.get()) t->color = Color::White();
    ShowAmount();
    // An empty wallet alone is not enough for the offer: the light must be out of charge too. If
    // it still has charge, the count drawn here lasts until the next Update writes the seconds
    // over it.
    ShowOffer(current == 0 && Battery() <= 0);
}

void FlashLightUI::Update() {
    const float battery = Battery();
    Text* t = amountText.get();
    if (battery > 0) {
        // While there is light the counter shows its seconds left.
        if (t) {
            t->color = chargeColor;
            // Rounds to the nearest second: 12.4 shows 12, and a last 0.3 shows 0 although the
            // light still has charge.
            t->SetText(std::to_string(static_cast<int>(std::lround(battery))));
        }
        if (!update) {
            update = true;
            ShowOffer(false);
        }
    } else if (update) {
        // Runs once, when the charge ends: the text goes back to the stock in white, or goes blank
        // when there is none, and the offer mark returns only in that second case.
        update = false;
        if (t) t->color = Color::White();
        const UserData* w = wallet();
        current = w ? w->flashLight : 0;
        if (current > 0)
            ShowAmount();
        else if (t)
            t->SetText("");
        ShowOffer(current == 0);
    }
}

void FlashLightUI::_click() {
    UserData* w = wallet();
    Player* p = thePlayer();
    FlashLight* fl = p ? p->flashLight.get() : nullptr;
    if (!w || !fl || p->pepsi()) return;
    // Stock left: a tap toggles the light while it has charge, and an item is spent only once the
    // battery is empty.
    if (w->flashLight > 0) {
        if (fl->battery() > 0) {
            p->TurnFlashLight(!fl->isOn(), false);
        } else {
            // The second argument is true only here, where the tap also costs one item.
            p->TurnFlashLight(true, true);
            w->AddFlashLight(-1, true);
        }
    } else if (fl->isOn()) {
        // No stock: a lit light goes off first, a dark one with charge comes on, and the offer is
        // made only when both stock and charge are gone.
        p->TurnFlashLight(false, false);
    } else if (fl->battery() > 0) {
        p->TurnFlashLight(true, false);
    } else {
        OfferOne();
    }
}

}  // namespace sh
