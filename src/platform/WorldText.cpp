/*
 * Draws a text in the world as a texture rasterised for its size on screen, with an optional
 * outline made of shifted copies. Enabling registers the object with the Renderer and disabling
 * removes it; Draw then submits textures to the list it is given. Without a Renderer nothing is
 * registered or drawn.
 */
#include "platform/WorldText.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/SortingGroup.h"

namespace sh {

void WorldText::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddWorldDrawable(this);
}

void WorldText::OnDisable() {
    if (renderer) renderer->RemoveWorldDrawable(this);
}

void WorldText::Draw(RenderList& list) {
    if (!alive() || !renderer || text.empty() || color.a <= 0 || fontSize <= 0) return;
    const float k = renderer->screenPixelsPerUnit();
    const Affine2 world = transform().LocalToWorld();
    // Rasterised at the size it appears on screen, object scale included.
    const float scale = std::max(1e-3f, std::sqrt(std::fabs(world.a * world.d - world.b * world.c)));
    const float pixelsPerUnit = k * scale;
    TextRequest req;
    req.markup = maxVisibleCharacters < 0 ? text : TruncateRichText(text, maxVisibleCharacters);
    // Alpha stays 1 here and color.a is applied when the texture is drawn, so fading does not
    // change the text request.
    req.base.color = {color.r, color.g, color.b, 1};
    req.base.bold = bold;
    req.base.size = std::round(fontSize * pixelsPerUnit);
    req.sizeScale = pixelsPerUnit / 100.f;
    req.wrapWidth = wrapWidth > 0 ? static_cast<int>(std::lround(wrapWidth * pixelsPerUnit)) : 0;
    req.align = alignment;
    const TextTexture& tex = renderer->texts().Get(req);
    if (!tex.texture) return;
    TextureDraw d;
    d.texture = tex.texture;
    d.w = tex.w;
    d.h = tex.h;
    d.pixelsPerUnit = pixelsPerUnit;
    d.pivot = pivot;
    d.world = world;
    d.lit = lit;
    d.key = SortKeyFor(transform(), sortingLayer, sortingOrder);
    if (outlineWidth > 0) {
        // The same glyphs darkened and shifted all around, under the text (equal keys keep this order).
        TextureDraw rim = d;
        rim.color = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a};
        // 0.7071 is about 1/√2, so the diagonal shifts are as long as the straight ones.
        const float w = outlineWidth, diag = 0.7071f * outlineWidth;
        const Vector2 shifts[] = {{w, 0},       {-w, 0},       {0, w},        {0, -w},
                                  {diag, diag}, {-diag, diag}, {diag, -diag}, {-diag, -diag}};
        for (Vector2 s : shifts) {
            // The shift is applied outside the object's own transform, so the outline width is in
            // world units and does not grow with the object's scale.
            rim.world = Affine2{1, 0, 0, 1, s.x, s.y} * world;
            list.Texture(rim);
        }
    }
    d.color = {1, 1, 1, color.a};
    list.Texture(d);
}

}  // namespace sh
