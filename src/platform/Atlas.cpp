/*
 * Turns an index and an image into named frames, one surface in memory and a texture made on
 * demand. Load empties the atlas first, collects frames and names in locals, and stores them only
 * after every check has passed, so each early return leaves the atlas empty. Find goes from name
 * to index to frame, while Texture copies the surface to the renderer that asks and keeps that
 * copy until another renderer asks or it is released.
 */
#include "platform/Atlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>
#include <tuple>

#include "platform/Files.h"

namespace sh {

Atlas::~Atlas() {
    Clear();
}

// Also invalidates every frame pointer that Find has handed out. The pointers are set to null so
// that a second call frees nothing twice.
void Atlas::Clear() {
    ReleaseTextures();
    if (pixels) SDL_FreeSurface(pixels);
    pixels = nullptr;
    frameList.clear();
    byName.clear();
}

void Atlas::ReleaseTextures() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    textureOwner = nullptr;
}

// Holds a texture for one renderer at a time; asking in turn with two renderers would remake it on
// each call. A failed creation leaves no owner, so the next call tries again.
SDL_Texture* Atlas::Texture(SDL_Renderer* renderer) {
    if (!pixels || !renderer) return nullptr;
    if (texture && textureOwner == renderer) return texture;
    ReleaseTextures();
    texture = SDL_CreateTextureFromSurface(renderer, pixels);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textureOwner = renderer;
    }
    return texture;
}

const SpriteFrame* Atlas::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &frameList[it->second];
}

std::string Atlas::Load(const std::string& jsonPath, const std::string& pngPath) {
    Clear();
    std::string readError;
    auto text = Files::ReadAll(jsonPath, &readError);
    if (!text) return jsonPath + ": cannot be read" + (readError.empty() ? "" : ": " + readError);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        return jsonPath + ": not valid JSON: " + e.what();
    }
    // The index is an array of frames, or an object holding it under "frames" (or "sprites").
    const nlohmann::json* list = nullptr;
    std::string listPath = "";
    if (doc.is_array()) {
        list = &doc;
    } else if (doc.is_object()) {
        // The loop does not stop at the first match: with both keys present, "sprites" is used.
        for (const char* key : {"frames", "sprites"})
            if (doc.contains(key)) {
                list = &doc[key];
                listPath = std::string(key);
            }
        if (!list) return jsonPath + ": frames: missing";
    }
    if (!list || !list->is_array())
        return jsonPath + ": " + (listPath.empty() ? "top level" : listPath) + ": not an array";

    std::vector<SpriteFrame> loaded;
    decltype(byName) names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        // Prefix for every message about this frame, such as "atlas.json: frames[3]", to which the
        // field name is added.
        const std::string where =
            jsonPath + ": " + (listPath.empty() ? "" : listPath) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) return where + ": not an object";
        SpriteFrame f;
        // Returns an empty text on success. A missing optional field leaves out untouched, so the
        // SpriteFrame defaults stand: pivot 0.5 and 100 pixels per unit.
        auto number = [&](const char* key, float& out, bool required) -> std::string {
            if (!e.contains(key)) return required ? where + "." + key + ": missing" : "";
            if (!e[key].is_number()) return where + "." + key + ": not a number";
            out = e[key].get<float>();
            return "";
        };
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            return where + ".name: missing or not a text";
        f.name = e["name"].get<std::string>();
        float x = 0, y = 0, w = 0, h = 0;
        for (auto [key, out, req] :
             {std::tuple{"x", &x, true}, std::tuple{"y", &y, true}, std::tuple{"w", &w, true},
              std::tuple{"h", &h, true}, std::tuple{"pivotX", &f.pivot.x, false},
              std::tuple{"pivotY", &f.pivot.y, false}, std::tuple{"pixelsPerUnit", &f.pixelsPerUnit, false}})
            if (auto err = number(key, *out, req); !err.empty()) return err;
        // Fractions are cut off before the range checks: a width of 0.9 becomes 0 and is refused.
        f.x = static_cast<int>(x);
        f.y = static_cast<int>(y);
        f.w = static_cast<int>(w);
        f.h = static_cast<int>(h);
        if (f.x < 0 || f.y < 0) return where + ".x: the frame starts outside the image";
        if (f.w <= 0 || f.h <= 0) return where + ".w: the frame must be at least 1 x 1 pixel";
        // worldSize() divides by this value.
        if (!(f.pixelsPerUnit > 0)) return where + ".pixelsPerUnit: must be above 0";
        if (names.count(f.name)) return where + ".name: \"" + f.name + "\" appears twice";
        // The index equals the frame's place in the list, which Find relies on when it looks the
        // frame up.
        f.index = static_cast<int>(loaded.size());
        names[f.name] = f.index;
        loaded.push_back(std::move(f));
    }

    SDL_Surface* image = IMG_Load(pngPath.c_str());
    if (!image) return pngPath + ": cannot be read as an image: " + IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(image);
    if (!argb) return pngPath + ": cannot convert the image: " + SDL_GetError();
    const int imageW = argb->w, imageH = argb->h;
    // This check has to wait until the image size is known. The converted surface is not yet owned
    // by the atlas, so a failure must free it here.
    for (const auto& f : loaded)
        if (f.x + f.w > imageW || f.y + f.h > imageH) {
            SDL_FreeSurface(argb);
            return jsonPath + ": " + f.name + ": the frame reaches outside the " + std::to_string(imageW) +
                   " x " + std::to_string(imageH) + " image";
        }
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
    pixels = argb;
    frameList = std::move(loaded);
    byName = std::move(names);
    return "";
}

}  // namespace sh
