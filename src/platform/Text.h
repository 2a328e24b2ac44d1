#pragma once
// A UI text: a string with colour and style tags (<color=green>Key</color>, <b>, <i>, <size=N>), drawn
// inside its rectangle with a font size, colour and alignment.
#include <string>

#include "platform/Graphic.h"

namespace sh {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    // Canvas units (reference pixels).
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Lines break at the rectangle's width; off, a line runs on past it.
    bool wrap = true;
    bool bold = false;

    void SetText(std::string value) { text = std::move(value); }
    // Where the block of lines sits in the rectangle: 0, 0.5 or 1 across and from the top.
    static Vector2 AlignmentFractions(TextAnchor a);

    void Draw(Renderer& renderer, const Canvas& canvas, const RectFrame& frame, float groupAlpha) override;
};

}  // namespace sh
