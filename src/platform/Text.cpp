/*
 * Draws a text element by asking the renderer's text cache for a texture sized in screen pixels,
 * converting that size back to canvas units and placing it in the rectangle by its alignment
 * fractions.
 */
#include "platform/Text.h"

#include <cmath>

#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/TextCache.h"

namespace sh {

Vector2 Text::AlignmentFractions(TextAnchor a) {
    // Relies on the enum's order: MiddleRight is 5, so 5 % 3 = 2 gives 1 across and 5 / 3 = 1
    // gives 0.5 down.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void Text::Draw(Renderer& renderer, const Canvas& canvas, const RectFrame& frame, float groupAlpha) {
    if (!rectTransform() || text.empty()) return;
    float s = canvas.scaleFactor();
    if (s <= 0) return;
    const Rect& r = frame.rect;
    Color c = DrawColor(groupAlpha);
    Vector2 at = AlignmentFractions(alignment);
    // Rasterised at the canvas scale; the element's own scale and turn stretch the texture.
    TextRequest req;
    req.markup = text;
    // Opacity goes on the quad instead, so a fade keeps reusing one cached texture.
    req.base.color = {c.r, c.g, c.b, 1};
    req.base.bold = bold;
    req.base.size = static_cast<float>(fontSize) * s;
    req.wrapWidth = wrap ? static_cast<int>(std::lround(r.width * s)) : 0;
    req.align = at.x == 0 ? TextAlign::Left : at.x == 1 ? TextAlign::Right : TextAlign::Center;
    const TextTexture& tex = renderer.texts().Get(req);
    if (!tex.texture || tex.w <= 0 || tex.h <= 0) return;
    float tw = tex.w / s, th = tex.h / s;
    // With yMax 100, height 100 and a text 40 high, the middle row puts the top at 100 - 0.5 * 60
    // = 70.
    float top = r.yMax() - at.y * (r.height - th);
    Rect part{r.x + at.x * (r.width - tw), top - th, tw, th};
    ScreenQuad q;
    if (!PlaceQuad(part, frame.toCanvas, canvas, q)) return;
    q.texture = tex.texture;
    q.color = {1, 1, 1, c.a};
    renderer.DrawScreen(q);
}

}  // namespace sh
