#pragma once
// An on/off switch flipped by a click; its `graphic` (a check mark) is shown while it is on.
#include "platform/Event.h"
#include "platform/Selectable.h"

namespace sh {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    // Raised with the new state whenever it changes through a click or SetIsOn.
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override { ShowGraphic(); }
    void OnPointerClick(PointerEventData& e) override;

private:
    void ShowGraphic();
    bool on = true;
};

}  // namespace sh
