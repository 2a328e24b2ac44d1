#pragma once
// The HUD's two small buttons: one hides and shows the HUD's groups, one skips a room forward or back.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class CanvasGroup;

class HideUIBtn : public Component {
public:
    std::vector<Ref<CanvasGroup>> cgs;
    bool view = true;  // the HUD is visible

    void Start() override;
    void click();
};

class SkipRoomBtn : public Component {
public:
    bool jumpNext = true;  // level data: false skips back

    void Start() override;
    void click();
};

}  // namespace sh
