#pragma once
// An item object the player can carry or use up: keys, lockpicks, paintings, coins, vitamins, flashlights.
#include <string>

#include "core/GameTypes.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class SpriteRenderer;

class PickableItem : public Component {
public:
    // Level data.
    EPickable itemType = EPickable::Key;
    Ref<SpriteRenderer> spriteRenderer;  // the object's own when left empty
    std::string displayName;             // what the pickup notice calls it

    bool isHoldableItem() const {
        return itemType != EPickable::Coin && itemType != EPickable::Vitamin_Bottle &&
               itemType != EPickable::Flash_Light;
    }
    void Awake() override;
};

}  // namespace sh
