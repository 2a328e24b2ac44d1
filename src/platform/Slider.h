#pragma once
// A value between minValue and maxValue shown as a bar filling from the left, set by pressing or dragging
// along it when interactable. The fill and handle rectangles are moved by their anchors.
#include "platform/Event.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"

namespace sh {

class Slider : public Selectable, public IDragHandler {
public:
    // Its anchorMax.x follows the value (anchor it (0,0)-(v,1) inside its parent).
    Ref<RectTransform> fillRect;
    // Its anchors' x follows the value.
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;
    // Raised with the new value whenever it changes through input or SetValue.
    Event<float> onValueChanged;

    float minValue() const { return minV; }
    float maxValue() const { return maxV; }
    // Keeps the value inside the new range (clamping it, with notification if it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float value() const { return val; }
    // Clamped to [minValue, maxValue], rounded when wholeNumbers.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, [0, 1].
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();

    float minV = 0, maxV = 1, val = 0;
};

}  // namespace sh
