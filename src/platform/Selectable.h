#pragma once
// Base of the UI's controls: whether it reacts, and a colour tint on its target graphic for the normal,
// pressed and disabled looks. A control reacts only when it is interactable, active and enabled, and no
// canvas group above it is non-interactable.
#include "platform/Component.h"
#include "platform/Graphic.h"
#include "platform/PointerEvents.h"
#include "platform/Ref.h"

namespace sh {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic tinted; the Graphic on this object when left empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool pressed() const { return isPressed; }

    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void ApplyTint();

private:
    bool isPressed = false;
};

}  // namespace sh
