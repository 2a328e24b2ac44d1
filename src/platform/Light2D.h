#pragma once
// A 2D light: its colour's alpha is its brightness. Point and Cone lights fade out over their radius;
// a Cone shines along the object's x axis turned by `rotation` (the flashlight); a Sprite light takes its
// shape from an atlas frame's alpha placed like a sprite (window light on the floor); Global lights set
// the ambient level of the whole scene (several add up).
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace sh {

class Renderer;
struct SpriteFrame;

enum class LightKind { Global, Point, Cone, Sprite };

class Light2D : public Component, public Fadable {
public:
    Light2D() = default;
    explicit Light2D(LightKind k) : kind(k) {}

    LightKind kind = LightKind::Point;
    // rgb is the colour, alpha the brightness (0 adds nothing).
    Color color{1, 1, 1, 1};
    // Multiplies the brightness; lets a light overexpose (values above 1 brighten the scene beyond as drawn).
    float intensity = 1;
    // Point and Cone: reach and fully bright core, world units (scaled by the object's world x scale).
    float radius = 3;
    float innerRadius = 0;
    // Edge fade exponent: 1 linear, 2 soft.
    float falloff = 2;
    // Cone: full opening angle in degrees, the beam's turn from the object's x axis (degrees,
    // counter-clockwise), and the fraction of the half angle that fades at the edge.
    float coneAngle = 60;
    float rotation = 0;
    float coneSoftness = 0.3f;
    // Sprite: the atlas frame whose alpha shapes the light.
    std::string sprite;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    // rgb times brightness.
    Color Emitted() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Renderer* renderer = nullptr;
};

}  // namespace sh
