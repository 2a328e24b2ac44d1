#include "platform/Graphic.h"

#include <cmath>

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"

namespace sh {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
    return DrawColor(CanvasGroup::AlphaAt(gameObject()));
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::PlaceQuad(const Rect& part, const Affine2& m, const Canvas& canvas, ScreenQuad& q) {
    if (part.width <= 0 || part.height <= 0) return false;
    // Own space to canvas space: a turn by `turn` and scales (sx, sy), possibly mirrored.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    if (sx < 1e-6f) return false;
    float sy = (m.a * m.d - m.b * m.c) / sx;
    float turn = std::atan2(m.b, m.a) * Mathf::Rad2Deg;
    float s = canvas.scaleFactor();
    float w = part.width * sx * s, h = part.height * std::fabs(sy) * s;
    if (w <= 0 || h <= 0) return false;
    // The quad turns about the element's pivot (its own origin), measured from the part's top-left.
    Vector2 pivotOnScreen = canvas.CanvasToScreen(m.Apply({0, 0}));
    q.pivot = {(0 - part.x) / part.width, (part.yMax() - 0) / part.height};
    if (sy < 0) q.pivot.y = 1 - q.pivot.y;
    q.dst = {pivotOnScreen.x - q.pivot.x * w, pivotOnScreen.y - q.pivot.y * h, w, h};
    // Counter-clockwise in canvas space (y up) is clockwise negative on screen (y down).
    q.angle = -turn;
    q.flipY = sy < 0;
    return true;
}

}  // namespace sh
