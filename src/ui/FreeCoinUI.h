#pragma once
// The free-coin button: a rewarded ad pays `amount` coins, which burst out of the button and fly into the
// coin counter in coins of five; the wallet is saved when the last one lands.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class Text;
class GameObject;

class FreeCoinUI : public Component {
public:
    int amount = 70;
    Ref<Text> amountText;
    Ref<GameObject> coinFlyTo;  // the coin counter
    bool showed = false;        // an ad was asked for and its coins are not paid yet

    void Start() override;
    void Update() override;
    void _click();
    // The coins' flight; public for the ad's callback.
    void PayOut();
};

}  // namespace sh
