/*
 * Maps between world points and screen pixels with two inverse linear transforms centred on the
 * camera's position.
 */
#include "platform/Camera.h"

#include "platform/GameObject.h"

namespace sh {

Vector2 Camera::WorldToScreen(Vector2 world, int w, int h) const {
    Vector2 c = transform().position().xy();
    // With h 1080 and half-height 5.4 this is 100 pixels per unit.
    float pixelsPerUnit = h / (orthographicSize * 2.f);
    return {w * 0.5f + (world.x - c.x) * pixelsPerUnit, h * 0.5f - (world.y - c.y) * pixelsPerUnit};
}

Vector2 Camera::ScreenToWorld(Vector2 screen, int w, int h) const {
    Vector2 c = transform().position().xy();
    float unitsPerPixel = (orthographicSize * 2.f) / h;
    return {c.x + (screen.x - w * 0.5f) * unitsPerPixel, c.y - (screen.y - h * 0.5f) * unitsPerPixel};
}

}  // namespace sh
