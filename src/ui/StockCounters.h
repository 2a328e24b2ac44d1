#pragma once
// The HUD's four stock counters: coins, vitamin bottles, lockpicks and flashlights. Each follows the
// wallet through GameManager's item-change event. The three item counters are buttons: with stock a tap
// uses one item; with none the counter wears the offer mark and a tap asks for a rewarded ad worth one.
#include <string>

#include "core/GameTypes.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;
class Player;
class Text;
class UserData;

class StockCounter : public Component {
public:
    Ref<Text> amountText;
    Ref<GameObject> rewardObj;  // the offer mark; null for the coin counter
    Ref<Player> player;
    int current = 0;

    virtual EPickable kind() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    virtual void OnItemAmountChanged(int changed, int now);
    void ShowAmount();
    void ShowOffer(bool show);
    UserData* wallet() const;
    Player* thePlayer();
    // The tap's offer when the counter is empty: one `kind` from a rewarded ad, or the "nothing" shake.
    void OfferOne();
    // The button on this object taps `_click`.
    void BindClick();
    virtual void _click() {}

private:
    Event<int, int>* Source() const;
    ListenerId listener = 0;
};

class CoinUI : public StockCounter {
public:
    EPickable kind() const override { return EPickable::Coin; }
};

class VitaminUI : public StockCounter {
public:
    EPickable kind() const override { return EPickable::Vitamin_Bottle; }
    void Start() override { BindClick(); }
    // With stock: heal 100 unless at full health. Without: offer one.
    void _click() override;
};

class LockpickUI : public StockCounter {
public:
    EPickable kind() const override { return EPickable::Lockpick; }
    void Start() override { BindClick(); }
    // With stock: a lockpick pops out ahead of the player into its free hand. Without: offer one.
    void _click() override;
};

class FlashLightUI : public StockCounter {
public:
    bool update = false;  // the battery display is on
    Color chargeColor{0.3f, 0.95f, 0.35f, 1};

    EPickable kind() const override { return EPickable::Flash_Light; }
    void Start() override { BindClick(); }
    void OnEnable() override;
    void Update() override;
    // Switches, recharges from stock, or offers one (see the rules in the source).
    void _click() override;

protected:
    void OnItemAmountChanged(int changed, int now) override;

private:
    float Battery();
};

}  // namespace sh
