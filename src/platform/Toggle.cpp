/*
 * Keeps the switch state and its graphic in step, raising the event after both are updated.
 */
#include "platform/Toggle.h"

namespace sh {

void Toggle::SetIsOn(bool value) {
    // An unchanged value raises no event.
    if (value == on) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
}

}  // namespace sh
