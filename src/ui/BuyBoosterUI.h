#pragma once
// One entry of the booster shop: a lockpick, a flashlight or a vitamin bottle for coins, or for a rewarded
// ad when its price is 0 or less.
#include "core/GameTypes.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;
class Text;

class BuyBoosterUI : public Component {
public:
    EPickable boosterType = EPickable::Lockpick;
    int price = 0;
    Ref<Text> priceText;        // shown for a positive price
    Ref<GameObject> rewardObj;  // the ad mark, shown for a free entry

    void Start() override;
    void _buy();

private:
    void buySuccess();
};

// The booster shop: the run opens its panel once per visit from the home screen; its close button shuts it.
class BoosterShopUI : public Component {
public:
    Ref<GameObject> panel;

    void Awake() override;
    void _close();
};

}  // namespace sh
