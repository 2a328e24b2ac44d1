#pragma once
// Text textures: rich text laid out into lines (word wrap, alignment) and rasterised once with SDL_ttf;
// a request equal to an earlier one returns the same texture until it has gone unused for a while.
// Fonts are found through fontconfig (DejaVu Sans first, any sans font otherwise, with a log line).
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/RichText.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sh {

class Log;

enum class TextAlign { Left, Center, Right };

struct TextRequest {
    std::string markup;
    // Style outside any tag; size in screen pixels.
    TextStyle base;
    // Wrap at this width in screen pixels; 0 keeps each line whole.
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    // Extra space between lines as a fraction of the line height.
    float lineSpacing = 0;
    // Screen pixels per pixel of a <size=N> tag (the canvas scale, like the one applied to base.size).
    float sizeScale = 1;
    bool operator==(const TextRequest&) const = default;
};

// A rasterised text: every run in its own colour (the base colour outside colour tags) at full opacity.
struct TextTexture {
    SDL_Texture* texture = nullptr;  // null for an empty text
    int w = 0, h = 0;                // pixels
    int lines = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for this text, rasterised at full opacity (draw it with the alpha you want); valid for
    // about a second of frames in which it is not requested.
    const TextTexture& Get(const TextRequest& request);
    // Size the text would take, pixels, without making a texture.
    void Measure(const TextRequest& request, int& w, int& h);
    // Drops textures unused since the previous call (the renderer calls this once per frame).
    void EndFrame();
    // Drops every texture (renderer reset).
    void ReleaseTextures();
    bool fontFound() const { return !regularPath.empty(); }
    int rasterisedCount() const { return rasterised; }
    std::size_t size() const { return entries.size(); }

private:
    // When fontconfig gives nothing: the font file the build copied into its assets, or an error line.
    void UseBundledFont(const std::string& why);
    struct Entry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    struct KeyHash {
        std::size_t operator()(const TextRequest& r) const;
    };
    TTF_Font* Font(int pixelSize, bool bold, bool italic);
    TextTexture Rasterise(const TextRequest& request, bool makeTexture, int& w, int& h);

    SDL_Renderer* renderer;
    Log& log;
    std::string regularPath, boldPath, italicPath, boldItalicPath;
    std::map<std::uint64_t, TTF_Font*> fonts;
    std::unordered_map<TextRequest, Entry, KeyHash> entries;
    std::uint64_t frame = 1;
    int rasterised = 0;
    bool ttfInit = false;
};

}  // namespace sh
