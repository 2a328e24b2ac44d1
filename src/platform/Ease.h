#pragma once
// The standard easing curves, evaluated through tweeny.
namespace sh {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // No named curve: a tween with a custom curve follows it, otherwise it runs linearly.
    Unset,
};

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 (Back and Elastic overshoot in between).
float EaseValue(Ease ease, float t);

}  // namespace sh
