#pragma once
// A UI rectangle drawn with an atlas sprite, or with its plain colour when it has none. A filled image
// shows only a part of itself (bars, meters).
#include <string>

#include "platform/Graphic.h"

namespace sh {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

class Image : public Graphic {
public:
    // Atlas frame name; empty draws a plain quad in `color`.
    std::string sprite;
    ImageType type = ImageType::Simple;
    // Horizontal fill: the visible share of the width, from `fillOrigin`. [0, 1]; used when Filled.
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;

    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
    // The share of the image that is drawn, in its own [0, 1] x [0, 1] square (all of it unless filled).
    void VisibleFraction(float& u0, float& u1) const;

    void Draw(Renderer& renderer, const Canvas& canvas, const RectFrame& frame, float groupAlpha) override;
};

}  // namespace sh
