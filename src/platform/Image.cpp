#include "platform/Image.h"

#include "platform/RectTransform.h"
#include "platform/Renderer.h"

namespace sh {

void Image::VisibleFraction(float& u0, float& u1) const {
    u0 = 0;
    u1 = 1;
    if (type != ImageType::Filled) return;
    float f = Mathf::Clamp01(fillAmount);
    if (fillOrigin == FillOrigin::Left)
        u1 = f;
    else
        u0 = 1 - f;
}

void Image::Draw(Renderer& renderer, const Canvas& canvas, const RectFrame& frame, float groupAlpha) {
    if (!rectTransform()) return;
    float u0, u1;
    VisibleFraction(u0, u1);
    const Rect& r = frame.rect;
    Rect part{r.x + u0 * r.width, r.y, (u1 - u0) * r.width, r.height};
    ScreenQuad q;
    if (!PlaceQuad(part, frame.toCanvas, canvas, q)) return;
    // An unknown sprite name is logged once by the renderer; the plain colour still shows the element.
    if (!sprite.empty()) q.frame = renderer.FindSprite(sprite);
    q.uvMin = {u0, 0};
    q.uvMax = {u1, 1};
    q.color = DrawColor(groupAlpha);
    renderer.DrawScreen(q);
}

}  // namespace sh
