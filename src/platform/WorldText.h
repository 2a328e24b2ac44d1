#pragma once
// Text standing in the world (a hint over a door): rich text rasterised at the screen's scale, so it stays
// sharp, and placed like a sprite at its object's transform. Registers with the Renderer while active.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderList.h"
#include "platform/TextCache.h"
#include "platform/Tween.h"

namespace sh {

class Renderer;

class WorldText : public Component, public WorldDrawable, public Fadable {
public:
    // Markup with colour and style tags; <size=N> counts design pixels (100 per world unit).
    std::string text;
    // Height of the font in world units.
    float fontSize = 0.3f;
    Color color{1, 1, 1, 1};
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    // Wrap width in world units; 0 keeps lines whole.
    float wrapWidth = 0;
    // Shown characters for typing effects; -1 shows all (tags are kept either way).
    int maxVisibleCharacters = -1;
    // Point of the text block on the object, 0..1 from its left and bottom.
    Vector2 pivot{0.5f, 0.5f};
    // A dark rim around the glyphs, in world units (0: none), so light text reads over any wall.
    float outlineWidth = 0;
    Color outlineColor{0.08f, 0.09f, 0.1f, 1};
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool lit = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void OnEnable() override;
    void OnDisable() override;
    void Draw(RenderList& list) override;

private:
    Renderer* renderer = nullptr;
};

}  // namespace sh
