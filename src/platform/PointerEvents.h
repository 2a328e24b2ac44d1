#pragma once
// Pointer events for the UI. A component receives them by also deriving from the handler interfaces it
// needs; the EventSystem finds them on the object under the pointer or the nearest parent that has them.
#include "platform/Math.h"

namespace sh {

class GameObject;

// Pointer ids: the mouse is kMousePointerId; each finger gets the lowest free id from 0 while it is down.
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = kMousePointerId;
    // Screen pixels, origin top-left, y down.
    Vector2 position;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    // The pointer has moved past the drag threshold and drag events are being delivered.
    bool dragging = false;
    // The topmost raycast target under the pointer when the event was raised; valid during the call only.
    GameObject* pointerCurrentRaycast = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// Press and release on the same object, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

// The object that receives drags is the nearest one with an IDragHandler at the press point; begin and end
// go to that same object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace sh
