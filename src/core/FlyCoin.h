#pragma once
// A coin that flies from where it was picked to the HUD counter; pooled by the run.
#include "platform/Component.h"

namespace sh {

class FlyCoin : public Component {
public:
    bool isFlying = false;
};

}  // namespace sh
