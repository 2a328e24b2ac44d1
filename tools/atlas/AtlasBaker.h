#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sh {

// One sprite's place in the atlas. x, y, w, h are atlas pixels with y down from the top edge, without the
// padding; the pivot is a fraction of the sprite's size measured from its left and bottom edges.
struct AtlasSprite {
    std::string name;  // path under the art folder without ".svg", always with '/' separators
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

struct AtlasBakeOptions {
    std::filesystem::path artFolder;
    double scale = 1.0;  // 1.0 renders each SVG at its own pixel size (100 px per world unit)
    int padding = 2;     // px on every side of a sprite, filled with copies of its edge pixels
    int maxSize = 4096;  // px; an atlas that needs more fails the bake
};

// Renders every SVG under an art folder and packs them into one RGBA atlas with a JSON sprite table.
class AtlasBaker {
public:
    explicit AtlasBaker(AtlasBakeOptions options);

    // Renders and packs every *.svg under the art folder. On bad input returns false and leaves one
    // "file: what is wrong" line per problem in errors(); every bad file is reported, not just the first.
    bool Bake();

    // Writes <base>.png (straight alpha) and <base>.json after a successful Bake().
    bool Write(const std::filesystem::path& base);
    // Writes the atlas over a dark checker with each sprite's rectangle outlined, for looking at the art.
    bool WritePreview(const std::filesystem::path& file);

    // The sprite table in the JSON format the game reads.
    std::string ToJson() const;

    const std::vector<std::string>& errors() const { return errorList; }
    const std::vector<AtlasSprite>& sprites() const { return spriteList; }
    int width() const { return atlasWidth; }
    int height() const { return atlasHeight; }
    double pixelsPerUnit() const { return 100.0 * opts.scale; }
    // Premultiplied ARGB32 in native byte order (cairo's layout), width() * height() pixels.
    const std::vector<std::uint32_t>& pixels() const { return pixelData; }

    // Reads data-pivot="x y" from the root <svg> element of an SVG text. Returns false with a reason when
    // the attribute is present but not two numbers from 0 to 1; leaves the default 0.5 0.5 when absent.
    static bool ReadPivot(const std::string& svgText, float& pivotX, float& pivotY, std::string& reason);

private:
    struct Rendered {
        std::filesystem::path file;
        AtlasSprite sprite;
        std::vector<std::uint32_t> pixels;
    };

    bool RenderOne(const std::filesystem::path& file, const std::string& name, Rendered& out);
    bool Pack(std::vector<Rendered>& rendered);
    bool Fail(const std::string& message);

    AtlasBakeOptions opts;
    std::vector<std::string> errorList;
    std::vector<AtlasSprite> spriteList;
    std::vector<std::uint32_t> pixelData;
    int atlasWidth = 0;
    int atlasHeight = 0;
};

}  // namespace sh
