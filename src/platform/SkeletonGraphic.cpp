/*
 * Draws a skeleton among the screen drawables: it registers with the renderer while enabled, and
 * each draw collects the skeleton's items in screen space and emits those whose sprite is found.
 */
#include "platform/SkeletonGraphic.h"

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Transform.h"

namespace sh {

Affine2 SkeletonGraphic::RigToScreen(int screenWidth, int screenHeight) const {
    const float s = static_cast<float>(screenHeight) / kReferenceHeight;
    // The negative y scale turns y-up into y-down. On a 1280 x 720 screen s is 0.667, so canvas
    // point (0, 540) lands on pixel (640, 0).
    const Affine2 canvasToScreen{s, 0, 0, -s, screenWidth * 0.5f, screenHeight * 0.5f};
    const Affine2 rigToCanvas{pixelsPerUnit, 0, 0, pixelsPerUnit, 0, 0};
    return canvasToScreen * transform().LocalToWorld() * rigToCanvas;
}

void SkeletonGraphic::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddScreenDrawable(this);
}

void SkeletonGraphic::OnDisable() {
    if (renderer) renderer->RemoveScreenDrawable(this);
}

void SkeletonGraphic::DrawScreen(Renderer& r) {
    if (!alive() || color.a <= 0) return;
    scratch.clear();
    skeleton().color = color;
    skeleton().CollectDrawItems(RigToScreen(r.pixelWidth(), r.pixelHeight()), scratch);
    for (const auto& item : scratch)
        if (const SpriteFrame* f = r.FindSprite(item.sprite)) r.DrawScreenSprite(*f, item.world, item.color);
}

}  // namespace sh
