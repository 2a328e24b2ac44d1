/*
 * Lays out UI elements by climbing from an object to its nearest canvas, or to the root, and
 * composing frames on the way back down. Nothing is cached: each rectangle, corner or hit query
 * walks the parents again and so sees the current anchors and transforms. Screen queries then
 * convert between canvas units and pixels through the canvas.
 */
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace sh {

namespace {
// Scales first, then rotates, then moves to `at`, so the element turns about its own origin, the
// pivot.
Affine2 PlaceAt(Vector2 at, const Transform& t) {
    float rad = t.localEulerAngles().z * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vector3 s = t.localScale();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, at.x, at.y};
}
}  // namespace

RectFrame LayoutInParent(const GameObject& o, const RectFrame& parent) {
    // A canvas starts a new space: the parent's frame and the object's own transform are ignored.
    if (const auto* c = o.GetComponent<Canvas>()) {
        Vector2 sz = c->size();
        return {Affine2{}, Rect{0, 0, sz.x, sz.y}};
    }
    const Transform& t = o.transform();
    Vector2 local = t.localPosition().xy();
    const auto* rt = o.GetComponent<RectTransform>();
    // The offset counts from the parent's pivot, and the empty rectangle makes anchor fractions
    // below this object add nothing.
    if (!rt) return {parent.toCanvas * PlaceAt(local, t), Rect{}};
    const Rect& pr = parent.rect;
    // With a parent from x = -100 to 100, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the span
    // is 200, the size 180, the reference point 0 and the rectangle -90 to 90.
    Vector2 span{(rt->anchorMax.x - rt->anchorMin.x) * pr.width,
                 (rt->anchorMax.y - rt->anchorMin.y) * pr.height};
    Vector2 size = span + rt->sizeDelta;
    Vector2 anchorRef{
        pr.x + (rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x) * pr.width,
        pr.y + (rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y) * pr.height};
    return {parent.toCanvas * PlaceAt(anchorRef + local, t),
            Rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

RectFrame FrameOf(const GameObject& o) {
    if (o.GetComponent<Canvas>() || !o.parent()) return LayoutInParent(o, RectFrame{});
    return LayoutInParent(o, FrameOf(*o.parent()));
}

Vector2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

// Uses the pivot as it is now, so set the pivot first. Offsets 10 and -10 with pivot 0.5 give
// sizeDelta -20 and position 10 - 10 = 0.
void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    SetAnchoredPosition({offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y});
}

RectTransform& RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 p, Vector2 pos, Vector2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = p;
    sizeDelta = size;
    SetAnchoredPosition(pos);
    return *this;
}

Rect RectTransform::rect() const {
    return FrameOf(gameObject()).rect;
}

Affine2 RectTransform::LocalToCanvas() const {
    return FrameOf(gameObject()).toCanvas;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    RectFrame f = FrameOf(gameObject());
    const Canvas* c = canvas();
    std::array<Vector2, 4> local{Vector2{f.rect.xMin(), f.rect.yMin()}, Vector2{f.rect.xMin(), f.rect.yMax()},
                                 Vector2{f.rect.xMax(), f.rect.yMax()},
                                 Vector2{f.rect.xMax(), f.rect.yMin()}};
    for (auto& p : local) {
        p = f.toCanvas.Apply(p);
        // Without a canvas the corners stay in the root's layout units.
        if (c) p = c->CanvasToScreen(p);
    }
    return local;
}

Rect RectTransform::ScreenRect() const {
    auto k = ScreenCorners();
    float x0 = k[0].x, x1 = k[0].x, y0 = k[0].y, y1 = k[0].y;
    for (const auto& p : k) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenPosition() const {
    Vector2 p = LocalToCanvas().Apply({0, 0});
    const Canvas* c = canvas();
    return c ? c->CanvasToScreen(p) : p;
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    const Canvas* c = canvas();
    if (!c) return false;
    Affine2 m = LocalToCanvas();
    // A zero scale on either axis, here or in a parent, leaves no inverse; `local` is then left
    // untouched.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.Inverse().Apply(c->ScreenToCanvas(screen));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    const Canvas* c = canvas();
    if (!c) return false;
    RectFrame f = FrameOf(gameObject());
    if (std::fabs(f.toCanvas.a * f.toCanvas.d - f.toCanvas.b * f.toCanvas.c) < 1e-12f) return false;
    // Testing in the element's own space keeps rotated elements exact, where ScreenRect's bounds
    // would also take in the empty corners around them.
    return f.rect.Contains(f.toCanvas.Inverse().Apply(c->ScreenToCanvas(screen)));
}

}  // namespace sh
