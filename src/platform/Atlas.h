#pragma once
// The baked sprite atlas: one PNG and a JSON index of named frames. Keeps the pixels in memory so the
// texture can be re-made after a renderer reset and so the software path can pre-scale frames.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace sh {

// One named frame of the atlas.
struct SpriteFrame {
    std::string name;
    // Pixel rectangle in the atlas image, origin top-left.
    int x = 0, y = 0, w = 0, h = 0;
    // Pivot as a fraction of the frame, measured from its left and bottom edges (0..1).
    Vector2 pivot{0.5f, 0.5f};
    // Art pixels per world unit (100: a 100 px wide frame is 1 unit wide at the design scale).
    float pixelsPerUnit = 100.f;
    // Index of this frame in its atlas (stable for the atlas' lifetime; caches key on it).
    int index = 0;

    // Size in world units.
    Vector2 worldSize() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};

class Atlas {
public:
    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Reads the index and the image. Returns an empty string on success, otherwise a message that names
    // the file and the bad field (`file: path.to.field: what is wrong`); a failed load leaves the atlas
    // empty.
    std::string Load(const std::string& jsonPath, const std::string& pngPath);
    // Null when no frame has this name.
    const SpriteFrame* Find(std::string_view name) const;
    const std::vector<SpriteFrame>& frames() const { return frameList; }
    bool empty() const { return frameList.empty(); }

    // The image, 32-bit ARGB, straight alpha. Null until loaded.
    SDL_Surface* surface() const { return pixels; }
    // The texture for `renderer`, made on first use and again after ReleaseTextures().
    SDL_Texture* Texture(SDL_Renderer* renderer);
    // Drops textures (renderer reset or destroyed); the pixels stay.
    void ReleaseTextures();

private:
    void Clear();

    std::vector<SpriteFrame> frameList;
    // Looked up by string_view without making a string: drawables ask every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName;
    SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* textureOwner = nullptr;
};

}  // namespace sh
