#pragma once
// A custom easing curve drawn in level data: keys of (progress, value) joined by straight lines, for the
// motions no named ease gives. An empty curve is the straight line from (0, 0) to (1, 1).
#include <vector>

#include "platform/Ease.h"
#include "platform/FieldCodec.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace sh {

struct EaseCurve {
    // Sorted by progress (x); values outside the first and last key hold the end values.
    std::vector<Vector2> keys;
    float Evaluate(float t) const;
};

// The easing rule of the UI kit: a named ease is used as it is; Unset follows the custom curve.
void ApplyEase(Tween& tween, Ease ease, const EaseCurve& curve);

// Level data writes a curve as a list of [progress, value] pairs: [[0, 0], [0.7, 1.1], [1, 1]].
template <>
struct FieldCodec<EaseCurve> : ValueCodecBase<EaseCurve> {
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg);
    static void Apply(EaseCurve& v, const nlohmann::json& j, BuildContext& ctx);
};

}  // namespace sh
