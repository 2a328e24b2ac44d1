#pragma once
// What world drawables hand to the renderer each frame: sprites and rectangles with their world transforms
// and sort keys. The renderer sorts, culls and draws the list; drawables never touch SDL themselves.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"

struct SDL_Texture;

namespace sh {

struct SpriteFrame;
class RenderList;
class WorldDrawable;

// How a sprite meets the rectangular sprite masks.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draw order: lower layer first, then lower order first; for equal layer and order the greater world z is
// drawn first (it is farther away), then the greater world y (so the lower object is drawn later, in
// front). The parts of a sorting group carry the group's layer, order, z and y and stay together: after
// those, by group, then by the part's own order, z and y the same way. Items still equal keep the order
// in which they were added.
struct SortKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    float y = 0;
    std::uint32_t group = 0;  // 0: in no group
    int partOrder = 0;
    float partZ = 0;
    float partY = 0;
};

struct SpriteDraw {
    const SpriteFrame* frame = nullptr;
    // Sprite-local units (pivot at the origin, y up, 1 unit = the frame's pixelsPerUnit pixels) to world.
    Affine2 world;
    // Tint and opacity, straight alpha.
    Color color;
    // Mirrors the image about its pivot.
    bool flipX = false, flipY = false;
    SpriteMaskInteraction mask = SpriteMaskInteraction::None;
    // False: full brightness whatever the light (glowing bulbs, eyes in the dark). Unlit items sort among
    // the lit ones: a lit item sorted in front covers them.
    bool lit = true;
    SortKey key;
};

// A world-space text or other texture the caller owns (valid until the end of the frame).
struct TextureDraw {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // texture pixels
    // Texture pixels per world unit; the texture is centred on `pivot` (0..1 from left/bottom).
    float pixelsPerUnit = 100.f;
    Vector2 pivot{0.5f, 0.5f};
    Affine2 world;
    Color color;
    bool lit = true;
    SortKey key;
};

class RenderList {
public:
    void Sprite(const SpriteDraw& draw);
    void Sprite(const SpriteFrame& frame, const Affine2& world, Color color, SortKey key, bool flipX = false,
                bool flipY = false, SpriteMaskInteraction mask = SpriteMaskInteraction::None,
                bool lit = true);
    // An axis-aligned filled rectangle centred on `center`, size in world units (particles, debug).
    void Rect(Vector2 center, Vector2 size, Color color, SortKey key, bool lit = true);
    void Texture(const TextureDraw& draw);

    // Renderer use.
    enum class Kind : std::uint8_t { Sprite, Rect, Texture };
    struct Item {
        Kind kind;
        std::uint32_t index;  // into sprites, rects or textures
        std::uint32_t sequence;
        SortKey key;
        bool lit;
        const WorldDrawable* source;
    };
    struct RectDraw {
        Vector2 center, size;
        Color color;
    };
    void Clear();
    // The drawable whose items are being added (set by the renderer around each Draw call).
    const WorldDrawable* source = nullptr;
    std::vector<Item> items;
    std::vector<SpriteDraw> sprites;
    std::vector<RectDraw> rects;
    std::vector<TextureDraw> textures;
};

// A component (or anything else) that puts world-space items into the frame's list. Register it with
// Renderer::AddWorldDrawable while it is active and remove it before it dies.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual void Draw(RenderList& list) = 0;
};

class Renderer;

// Screen-space drawing (UI). Drawn after the world and its lights, lower screenOrder first, equal orders
// in the order they were added. Inside DrawScreen, call Renderer::DrawScreen.
class ScreenDrawable {
public:
    virtual ~ScreenDrawable() = default;
    virtual void DrawScreen(Renderer& renderer) = 0;
    virtual int screenOrder() const { return 0; }
};

}  // namespace sh
