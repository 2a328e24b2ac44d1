#pragma once
// A light switch with a trigger area: walking in switches its bulb.
#include <memory>

#include "core/LightSwitcherStatus.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class LightBulb;
class Collider2D;

class Switcher_Light : public Component {
public:
    // Level data.
    Ref<LightBulb> connectedLightBulb;
    bool lightOnTrigger = true;
    bool switchOnlyOnce = false;

    std::shared_ptr<LightSwitcherStatus> thisStatus;

    void Init(std::shared_ptr<LightSwitcherStatus> status);
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace sh
