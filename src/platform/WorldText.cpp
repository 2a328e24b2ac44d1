#include "platform/WorldText.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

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
    d.color = {1, 1, 1, color.a};
    d.lit = lit;
    const Vector3 p = transform().position();
    d.key = {sortingLayer, sortingOrder, p.z, p.y};
    list.Texture(d);
}

}  // namespace sh
