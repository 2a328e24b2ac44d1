/*
 * Every change of value, minimum or maximum ends in Set, which clamps, rounds, moves the anchors
 * and then notifies. Pointer input is first turned into a fraction of the bar's width and takes
 * the same path through SetNormalizedValue.
 */
#include "platform/Slider.h"

#include <cmath>

#include "platform/GameObject.h"

namespace sh {

void Slider::SetMinValue(float v) {
    minV = v;
    Set(val, true);
}

void Slider::SetMaxValue(float v) {
    maxV = v;
    Set(val, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minV, maxV, val);
}
void Slider::SetNormalizedValue(float t) {
    Set(Mathf::LerpUnclamped(minV, maxV, Mathf::Clamp01(t)), true);
}

void Slider::Set(float v, bool notify) {
    // The limits may be in either order, for instance after SetMinValue passes the maximum, but a
    // clamp needs the lower one first.
    float lo = std::min(minV, maxV), hi = std::max(minV, maxV);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != val;
    val = v;
    // Runs even when the value stayed put, because new limits move its fraction: 5 sits at 0.5 in
    // 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(val);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vector2 screen) {
    // The bar spans the rectangle that holds the fill (or the handle), else the slider's own.
    const RectTransform* area = gameObject().GetComponent<RectTransform>();
    for (const Ref<RectTransform>& part : {fillRect, handleRect})
        if (part && part->transform().parent())
            if (auto* holder = part->transform().parent()->gameObject().GetComponent<RectTransform>()) {
                area = holder;
                break;
            }
    Vector2 local;
    if (!area || !area->ScreenPointToLocal(screen, local)) return;
    Rect r = area->rect();
    if (r.width <= 0) return;
    // r.x is the bar's left edge in local coordinates: with r.x -100 and width 200, local.x 50
    // gives 0.75.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

}  // namespace sh
