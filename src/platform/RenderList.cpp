/*
 * Fills the frame's flat list of items and the per-kind arrays they point into, until Clear
 * empties all four for the next frame.
 */
#include "platform/RenderList.h"

#include "platform/Atlas.h"

namespace sh {

void RenderList::Sprite(const SpriteDraw& draw) {
    // A draw without a frame leaves no item behind.
    if (!draw.frame) return;
    // The item goes in before its draw data: `index` is the size of `sprites` now, which is the
    // slot the push below fills, and `sequence` is the item's place in the list, the last
    // tie-break when sorting.
    items.push_back({Kind::Sprite, static_cast<std::uint32_t>(sprites.size()),
                     static_cast<std::uint32_t>(items.size()), draw.key, draw.lit, source});
    sprites.push_back(draw);
}

void RenderList::Sprite(const SpriteFrame& frame, const Affine2& world, Color color, SortKey key, bool flipX,
                        bool flipY, SpriteMaskInteraction mask, bool lit) {
    SpriteDraw d;
    d.frame = &frame;
    d.world = world;
    d.color = color;
    d.flipX = flipX;
    d.flipY = flipY;
    d.mask = mask;
    d.lit = lit;
    d.key = key;
    Sprite(d);
}

void RenderList::Rect(Vector2 center, Vector2 size, Color color, SortKey key, bool lit) {
    items.push_back({Kind::Rect, static_cast<std::uint32_t>(rects.size()),
                     static_cast<std::uint32_t>(items.size()), key, lit, source});
    rects.push_back({center, size, color});
}

void RenderList::Texture(const TextureDraw& draw) {
    if (!draw.texture) return;
    items.push_back({Kind::Texture, static_cast<std::uint32_t>(textures.size()),
                     static_cast<std::uint32_t>(items.size()), draw.key, draw.lit, source});
    textures.push_back(draw);
}

void RenderList::Clear() {
    items.clear();
    sprites.clear();
    rects.clear();
    textures.clear();
}

}  // namespace sh
