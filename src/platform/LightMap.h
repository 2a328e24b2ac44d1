#pragma once
// The CPU light map: lights added into buffers at a fraction of the screen resolution (lights are smooth,
// so half resolution loses nothing visible), then multiplied over 32-bit screen pixels. Buffers are
// allocated when the size changes, never per frame; the loops are plain arrays the compiler vectorises.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sh {

// A radial light in screen pixels (y down). Light colours are linear multipliers: 1 keeps a pixel as
// drawn, 0 makes it black, above 1 brightens (capped at 4).
struct RadialLight {
    Vector2 center;         // screen px
    float radius = 100;     // screen px; nothing beyond
    float innerRadius = 0;  // screen px; full brightness inside
    // rgb times brightness (the light colour's alpha times its intensity).
    float r = 1, g = 1, b = 1;
    // Exponent of the edge fade: 1 linear, 2 the soft default.
    float falloff = 2;
    // Cone: only when coneHalfAngle < 180. Direction on screen (y down), unit length.
    Vector2 direction{1, 0};
    float coneHalfAngle = 180;   // degrees
    float coneSoftness = 0.25f;  // fraction of the half angle that fades at the edge
};

// A light shaped by the alpha of an image (window light on a floor): `pixels` is 32-bit ARGB.
struct ShapedLight {
    const std::uint32_t* pixels = nullptr;
    int pitchPixels = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the frame inside `pixels`
    // Maps screen px to frame px (origin top-left of the frame).
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Screen-space bounds of the shape, px.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float r = 1, g = 1, b_ = 1;
};

class LightMap {
public:
    // Prepares buffers for a screen of w x h px at 1/divisor resolution; keeps them when nothing changed.
    void Resize(int screenW, int screenH, int divisor = 2);
    // Fills every light-map texel with the ambient light (rgb times alpha).
    void Clear(Color ambient);
    void Add(const RadialLight& light);
    void Add(const ShapedLight& light);
    // Multiplies 32-bit pixels (any channel order given by the shifts; the fourth byte is kept) by the
    // light map, bilinearly stretched to the screen. Call after the lights of the frame are in.
    void Multiply(std::uint32_t* pixels, int pitchBytes, int w, int h, int rShift, int gShift,
                  int bShift) const;
    // 8-bit RGBA texels (R first in memory), 1.0 light = 255, for uploading to a GPU texture; `complement`
    // gives 1 - light instead (light capped at 1 either way).
    void ToRGBA(std::uint8_t* out, int pitchBytes, bool complement = false) const;

    // Light at a screen pixel (tests, debugging).
    Color Sample(int screenX, int screenY) const;
    int width() const { return mapW; }
    int height() const { return mapH; }
    int divisor() const { return div; }

private:
    void BuildFixed(int rb, int gb, int bb) const;

    int screenW = 0, screenH = 0, mapW = 0, mapH = 0, div = 2;
    // Texels as four floats in the byte order of an ARGB8888 pixel in memory: blue, green, red, unused.
    std::vector<float> texels;
    // Horizontal stretch for the general path: for each screen column the left texel and the right
    // texel's weight (0..256).
    std::vector<int> column0;
    std::vector<std::uint16_t> columnWeight;
    // Scratch, sized once: the map in 16-bit fixed point (2048 = 1.0) laid out in the target's byte order
    // with one padding texel at each end of a row, a blended map row, and one screen row of multipliers.
    mutable std::vector<std::uint16_t> fixedMap, blendRow, screenRow;
    // Falloff over squared distance for the last few (core fraction, exponent) pairs; lights reuse them.
    struct FalloffTable {
        float core = -1, exponent = -1;
        std::vector<float> values;
    };
    const float* Falloff(float core, float exponent);
    std::vector<FalloffTable> falloffTables;
    std::size_t nextTable = 0;
};

}  // namespace sh
