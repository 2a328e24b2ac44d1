/*
 * Animates one property of a Transform and reads the settings for it from JSON. PlaceAtStart and
 * TweenTo branch on the same appearType, so a channel starts and ends on the same property.
 * TweenTo keeps its tween in `tweener`, which is what Stop later kills. In the codec, Check
 * describes what is wrong with the data, while Apply reports nothing.
 */
#include "ui/AppearAnim.h"

#include "platform/Transform.h"

namespace sh {

void AppearAnim::Stop() {
    if (tweener) tweener->Kill(false);
    tweener.reset();
}

void AppearAnim::PlaceAtStart(Transform& t) const {
    switch (appearType) {
        case EAppearType::scale:
            t.SetLocalScale(startValue);
            break;
        case EAppearType::rotate:
            t.SetLocalEulerAngles(startValue);
            break;
        case EAppearType::move:
            // The offset is added to the current position, so the element must be at its resting
            // place first. With startValue (0, -300, 0) a y of 100 becomes -200, and a second call
            // would make it -500.
            t.SetLocalPosition(t.localPosition() + startValue);
            break;
    }
}

// Only the target that matches appearType is used. An earlier tween is not killed here, only its
// handle is overwritten, so call Stop first if one may still be running.
Tween& AppearAnim::TweenTo(Transform& t, Vector3 scale, Vector3 angles, Vector3 position, float seconds) {
    switch (appearType) {
        case EAppearType::scale:
            tweener = Tweens::Scale(t, scale, seconds);
            break;
        case EAppearType::rotate:
            tweener = Tweens::LocalRotate(t, angles, seconds, RotateMode::Fast);
            break;
        case EAppearType::move:
            tweener = Tweens::LocalMove(t, position, seconds);
            break;
    }
    tweener->SetUnscaled();
    return *tweener;
}

std::string FieldCodec<AppearAnim>::Check(const nlohmann::json& j, const TypeRegistry& reg) {
    if (!j.is_object()) return "expected an object with appearType, ease, closeEase, appearAC, startValue";
    // Stops at the first bad key and puts its name in front: {"speed": 2} gives "speed: unknown
    // key".
    for (const auto& [key, value] : j.items()) {
        std::string e;
        if (key == "appearType")
            e = FieldCodec<EAppearType>::Check(value, reg);
        else if (key == "ease" || key == "closeEase")
            e = FieldCodec<Ease>::Check(value, reg);
        else if (key == "appearAC")
            e = FieldCodec<EaseCurve>::Check(value, reg);
        else if (key == "startValue")
            e = FieldCodec<Vector3>::Check(value, reg);
        else
            e = "unknown key";
        if (!e.empty()) return key + ": " + e;
    }
    return {};
}

void FieldCodec<AppearAnim>::Apply(AppearAnim& v, const nlohmann::json& j, BuildContext& ctx) {
    // Starting from defaults means that a key left out gets the struct's default, not a value from
    // before. It also drops any tween handle.
    v = AppearAnim{};
    if (j.contains("appearType")) FieldCodec<EAppearType>::Apply(v.appearType, j["appearType"], ctx);
    if (j.contains("ease")) FieldCodec<Ease>::Apply(v.ease, j["ease"], ctx);
    if (j.contains("closeEase")) FieldCodec<Ease>::Apply(v.closeEase, j["closeEase"], ctx);
    if (j.contains("appearAC")) FieldCodec<EaseCurve>::Apply(v.appearAC, j["appearAC"], ctx);
    if (j.contains("startValue")) FieldCodec<Vector3>::Apply(v.startValue, j["startValue"], ctx);
}

}  // namespace sh
