#pragma once
// Base of the UI's visible elements (images, texts): a colour with alpha, which a fade tween drives, and
// whether the element catches the pointer. It needs a RectTransform on its object to be drawn or hit.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace sh {

class RectTransform;
class Renderer;
class Canvas;
struct ScreenQuad;
struct Rect;
struct RectFrame;

class Graphic : public Component, public Fadable {
public:
    Color color = Color::White();
    // Catches the pointer, also where it is fully transparent (a clear full-screen blocker works).
    bool raycastTarget = true;
    // Multiplied into the colour when drawn; a Selectable sets it for its pressed and disabled looks.
    Color tint = Color::White();

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    RectTransform* rectTransform() const;
    // The colour to draw with: colour times tint, alpha also times the canvas groups above.
    Color DrawColor() const;
    // The same with the canvas groups' alpha already known.
    Color DrawColor(float groupAlpha) const;

    // Draws the element laid out at `frame` with the canvas groups' alpha; its canvas calls this in hierarchy
    // order during the screen pass. New kinds of UI element (a UI skeleton) derive from Graphic and draw
    // here.
    virtual void Draw(Renderer& /*renderer*/, const Canvas& /*canvas*/, const RectFrame& /*frame*/,
                      float /*groupAlpha*/) {}

protected:
    // Fills dst, angle, pivot and flips of `q` so that it covers `part` (a rectangle in the element's own
    // space) on screen, through `toCanvas`. False when it would not show.
    static bool PlaceQuad(const Rect& part, const Affine2& toCanvas, const Canvas& canvas, ScreenQuad& q);
};

}  // namespace sh
