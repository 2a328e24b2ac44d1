#include "platform/Selectable.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace sh {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnDisable() {
    isPressed = false;
    ApplyTint();
}

// The disabled look follows canvas groups that other code switches, so it is refreshed every frame.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    isPressed = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    isPressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : isPressed ? pressedColor : normalColor;
}

}  // namespace sh
