/*
 * Sells one booster per press. Start sets up the price display and the click, and _buy either
 * takes coins or asks for a rewarded ad. Both ways meet in buySuccess, which adds the item and
 * logs the sale, while a press that cannot be served shakes the entry. The shop component gives
 * its panel to the current run on waking.
 */
#include "ui/BuyBoosterUI.h"

#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "services/FirebaseManager.h"
#include "services/RewardRequest.h"
#include "ui/ShakeUI.h"

namespace sh {

void BuyBoosterUI::Start() {
    if (Text* t = priceText.get()) {
        t->SetText(std::to_string(price));
        t->gameObject().SetActive(price > 0);
    }
    if (GameObject* o = rewardObj.get()) o->SetActive(price <= 0);
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Add([this] { _buy(); });
}

void BuyBoosterUI::_buy() {
    GameManager* gm = GameManager::instance(engine());
    UserData* w = gm ? gm->userData().get() : nullptr;
    if (!w) return;
    bool refused = false;
    if (price <= 0) {
        // The reward can arrive after this entry has been destroyed, so the callback holds a Ref
        // and does nothing when the entry is gone.
        Ref<BuyBoosterUI> self(this);
        refused = !RequestReward(engine(), "booster_" + std::string(NameOf(boosterType)), [self] {
            if (BuyBoosterUI* b = self.get()) b->buySuccess();
        });
    } else if (w->AddCoin(-price, false)) {
        // The price has been taken but not saved, because AddCoin was given false. Saving is left
        // to buySuccess, so the coins and the item reach the file together.
        buySuccess();
    } else {
        refused = true;
    }
    if (refused)
        if (ShakeUI* s = gameObject().GetComponent<ShakeUI>()) s->Shake();
}

void BuyBoosterUI::buySuccess() {
    // The user data is looked up again because the ad path gets here later, when the pointer
    // checked in _buy may no longer hold.
    GameManager* gm = GameManager::instance(engine());
    UserData* w = gm ? gm->userData().get() : nullptr;
    if (!w) return;
    switch (boosterType) {
        case EPickable::Lockpick:
            w->AddLockpick(1, true);
            break;
        case EPickable::Flash_Light:
            w->AddFlashLight(1, true);
            break;
        case EPickable::Vitamin_Bottle:
            w->AddVitamin(1, true);
            break;
        default:
            // The coins already taken must still reach the file.
            w->Save();
            break;
    }
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("buy_booster",
                     {{"booster_name", std::string(NameOf(boosterType))}, {"price", std::to_string(price)}});
}

void BoosterShopUI::Awake() {
    if (GameRun* gp = GameRun::instance(engine()))
        if (GameObject* p = panel.get()) gp->boosterUI = p;
}

void BoosterShopUI::_close() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace sh
