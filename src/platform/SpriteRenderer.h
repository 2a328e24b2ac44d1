#pragma once
// Draws one atlas sprite at its object's world transform. Registers with the Renderer while active.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderList.h"
#include "platform/Tween.h"

namespace sh {

struct SpriteFrame;
class Renderer;

class SpriteRenderer : public Component, public WorldDrawable, public Fadable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spriteName) : sprite(std::move(spriteName)) {}

    // Atlas frame name; empty or unknown draws nothing (an unknown name is logged once).
    const std::string& spriteName() const { return sprite; }
    void SetSprite(std::string name);
    // The resolved frame, or null.
    const SpriteFrame* frame();

    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // False: full brightness regardless of the lights.
    bool lit = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void OnEnable() override;
    void OnDisable() override;
    void Draw(RenderList& list) override;

private:
    std::string sprite;
    const SpriteFrame* resolved = nullptr;
    bool resolvedValid = false;
    int resolvedVersion = -1;
    Renderer* renderer = nullptr;
};

// A rectangle in world space (centred on the object, `size` scaled by the object's world scale, not
// rotated) inside which VisibleOutsideMask sprites are hidden and outside which VisibleInsideMask ones are.
class SpriteMask : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset{0, 0};

    // World-space rectangle: min and max corners.
    void WorldBounds(Vector2& min, Vector2& max) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Renderer* renderer = nullptr;
};

}  // namespace sh
