#include "platform/Image.h"

namespace sh {

void Image::VisibleFraction(float& u0, float& u1) const {
    u0 = 0;
    u1 = 1;
    if (type != ImageType::Filled) return;
    float f = Mathf::Clamp01(fillAmount);
    if (fillOrigin == FillOrigin::Left)
        u1 = f;
    else
        u0 = 1 - f;
}

}  // namespace sh
