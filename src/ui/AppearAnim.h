#pragma once
// One motion channel of an appearing element: what it animates (scale, turn or slide), its easings and the
// value it starts from and returns to when closed.
#include "platform/FieldCodec.h"
#include "platform/Tween.h"
#include "ui/EaseCurve.h"

namespace sh {

class Transform;

enum class EAppearType { scale = 0, move = 1, rotate = 2 };

struct AppearAnim {
    EAppearType appearType = EAppearType::scale;
    // Unset: the appearance follows appearAC.
    Ease ease = Ease::OutBack;
    Ease closeEase = Ease::InBack;
    EaseCurve appearAC;
    // Scale, rotation angles (degrees) or position offset (the element's local units) at the start.
    Vector3 startValue{0, 0, 1};
    TweenPtr tweener;

    // Kills the running tween where it stands.
    void Stop();
    // Puts the transform at the channel's start: scale and angles are set, a move offset is added.
    void PlaceAtStart(Transform& t) const;
    // Starts the channel's tween of `t` toward its end value: the scale, the local angles (the short way
    // round) or the local position, whichever this channel animates, over `seconds` of real time. The
    // easing is the caller's. The tween is kept in `tweener`.
    Tween& TweenTo(Transform& t, Vector3 scale, Vector3 angles, Vector3 position, float seconds);
};

// Level data writes a channel as {"appearType": "move", "ease": "OutBack", "closeEase": "InBack",
// "appearAC": [[0, 0], [1, 1]], "startValue": [0, -300, 0]}; every key is optional.
template <>
struct FieldCodec<AppearAnim> : ValueCodecBase<AppearAnim> {
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg);
    static void Apply(AppearAnim& v, const nlohmann::json& j, BuildContext& ctx);
};

}  // namespace sh
