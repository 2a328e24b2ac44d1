/*
 * Places the scene's lights on the screen and sorts them into a summed ambient colour, round or
 * cone lights, and lights shaped by an atlas frame. CollectBareLights uses BareToScreen for both
 * placed kinds, so a main camera must exist once there is such a light. It overwrites the ambient
 * colour but appends to the two vectors, so a caller that collects again must empty them first.
 */
#pragma once
// What the render benchmarks share: the scene's lights converted once into the light map's own records, as
// the renderer converts them each frame.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Atlas.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/LightMap.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace sh {

// World to screen pixels for the renderer's main camera.
inline Vector2 BareToScreen(Renderer& r, Vector2 p) {
    const Vector2 c = r.mainCamera()->transform().position().xy();
    const float k = r.screenPixelsPerUnit();
    // Screen y grows downwards, hence the minus. With k at 100, a 1920 by 1080 target and the
    // camera at the origin, world (1, 2) lands on (1060, 340).
    return {r.pixelWidth() * 0.5f + (p.x - c.x) * k, r.pixelHeight() * 0.5f - (p.y - c.y) * k};
}

inline void CollectBareLights(Engine& engine, Renderer& r, Color& ambient, std::vector<RadialLight>& radial,
                              std::vector<ShapedLight>& shaped) {
    const float k = r.screenPixelsPerUnit();
    SDL_Surface* atlas = r.atlas().surface();
    ambient = {0, 0, 0, 1};
    for (Light2D* l : engine.scene().FindObjectsOfType<Light2D>()) {
        const Color e = l->Emitted();
        const Affine2 world = l->transform().LocalToWorld();
        if (l->kind == LightKind::Global) {
            ambient = {ambient.r + e.r, ambient.g + e.g, ambient.b + e.b, 1};
        } else if (l->kind == LightKind::Sprite) {
            const SpriteFrame* f = r.atlas().Find(l->sprite);
            if (!f) continue;
            const Vector3 s = l->transform().lossyScale();
            const Vector2 p = BareToScreen(r, {world.tx, world.ty});
            const float sw = f->w * k / f->pixelsPerUnit * s.x, sh = f->h * k / f->pixelsPerUnit * s.y;
            ShapedLight sl;
            // Points into the atlas surface itself, so the record is usable only while that
            // surface lives.
            sl.pixels = static_cast<const std::uint32_t*>(atlas->pixels);
            sl.pitchPixels = atlas->pitch / 4;
            sl.srcX = f->x;
            sl.srcY = f->y;
            sl.srcW = f->w;
            sl.srcH = f->h;
            sl.minX = p.x - f->pivot.x * sw;
            sl.minY = p.y - (1 - f->pivot.y) * sh;
            sl.maxX = sl.minX + sw;
            sl.maxY = sl.minY + sh;
            // Maps screen pixels back to frame pixels: a 128 pixel frame drawn 256 wide gives 0.5,
            // and the offsets below make minX, minY fall on the frame's corner.
            sl.a = f->w / sw;
            sl.d = f->h / sh;
            sl.tx = -sl.minX * sl.a;
            sl.ty = -sl.minY * sl.d;
            sl.r = e.r;
            sl.g = e.g;
            sl.b_ = e.b;
            shaped.push_back(sl);
        } else {
            RadialLight rl;
            rl.center = BareToScreen(r, {world.tx, world.ty});
            rl.radius = l->radius * k;
            rl.innerRadius = l->innerRadius * k;
            rl.falloff = l->falloff;
            rl.r = e.r;
            rl.g = e.g;
            rl.b = e.b;
            if (l->kind == LightKind::Cone) {
                rl.coneHalfAngle = l->coneAngle * 0.5f;
                rl.direction = {-1, 0};
            }
            radial.push_back(rl);
        }
    }
}

}  // namespace sh
