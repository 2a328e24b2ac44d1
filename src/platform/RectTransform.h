#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle (or the canvas): anchors as
// fractions of the parent, a pivot as a fraction of itself, an offset of the pivot from the anchors and
// a size added to the anchors' span. The object's Transform still applies: its local position x, y IS the
// anchored position (so move tweens move UI elements in canvas units), and its local scale and z rotation
// turn and scale the element about its pivot. All lengths are canvas units (see Canvas.h).
#include <array>

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"

namespace sh {

// Where an element sits: its own space (pivot at the origin) to canvas space, and its rectangle there.
struct RectFrame {
    Affine2 toCanvas;
    Rect rect;
};

// The frame of `object` inside its parent's frame, so that a walk down the tree lays out each element once.
// The canvas object's frame is the whole canvas; an object without a RectTransform is a point.
RectFrame LayoutInParent(const GameObject& object, const RectFrame& parent);
// The frame of `object`, laid out through all of its parents.
RectFrame FrameOf(const GameObject& object);

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // Size minus the anchors' span: the size itself when both anchors coincide.
    Vector2 sizeDelta{100, 100};

    // The pivot's offset from the anchor reference point; stored as the Transform's local position.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Sets the edges' distances from the anchors: offsetMin is the lower-left corner's, offsetMax the
    // upper-right's (stretch layouts: anchors (0,0)-(1,1) with offsets (10,10) and (-10,-10) inset by 10).
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    // Anchors and pivot in one call, the usual way a layout is written down.
    RectTransform& Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                       Vector2 sizeDelta);

    // The element's rectangle in its own space, the pivot at the origin. For the canvas object itself,
    // the whole canvas with the origin at its lower-left corner.
    Rect rect() const;
    // Own space to canvas space, through every parent.
    Affine2 LocalToCanvas() const;
    // The canvas this element belongs to (nearest up the hierarchy), or null.
    Canvas* canvas() const;

    // Corners on screen in pixels: lower-left, upper-left, upper-right, lower-right of the rectangle.
    std::array<Vector2, 4> ScreenCorners() const;
    // Axis-aligned bounds of the corners on screen (pixels, y down: y is the top edge).
    Rect ScreenRect() const;
    // The pivot on screen, in pixels.
    Vector2 ScreenPosition() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in this element's own space (pivot at origin, canvas units). False without a canvas or
    // when the element is scaled to nothing.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
};

}  // namespace sh
