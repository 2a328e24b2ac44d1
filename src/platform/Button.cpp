/*
 * Passes clicks to onClick while interactable; each non-empty level event is copied into its
 * listener.
 */
#include "platform/Button.h"

#include "platform/FieldCodec.h"

namespace sh {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::AddClickEvent(const LevelEvent& ev) {
    if (!ev.empty()) onClick.Add([ev] { ev.Invoke(); });
}

}  // namespace sh
