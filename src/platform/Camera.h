#pragma once
// Orthographic camera: looks at its transform's position; `orthographicSize` is half the visible height in
// world units. The design screen is 1080 px for 10.8 units, i.e. half-height 5.4 at 16:9.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sh {

class Camera : public Component {
public:
    float orthographicSize = 5.4f;
    Color backgroundColor{0.03f, 0.025f, 0.04f, 1};
    // The first active camera tagged main is the one that draws the world and hears the sound.
    bool isMain = true;

    // Visible world width for a screen of the given aspect (width / height).
    float VisibleWidth(float aspect) const { return orthographicSize * 2.f * aspect; }
    // World point to screen pixel (origin top-left, y down) for a screen of w x h pixels.
    Vector2 WorldToScreen(Vector2 world, int w, int h) const;
    Vector2 ScreenToWorld(Vector2 screen, int w, int h) const;
};

}  // namespace sh
