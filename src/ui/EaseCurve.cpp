/*
 * Evaluates an easing curve made of straight segments, hands it to a tween and reads it from level
 * data. Check refuses keys whose progress goes down, and Evaluate relies on that order when it
 * searches for the segment around t.
 */
#include "ui/EaseCurve.h"

#include <algorithm>

namespace sh {

float EaseCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vector2 a = keys[i - 1], b = keys[i];
        // The first key at or past t ends the segment. With keys (0, 0), (0.7, 1.1), (1, 1), t =
        // 0.35 is halfway along the first one and gives 0.55.
        if (t <= b.x) return b.x <= a.x ? b.y : Mathf::LerpUnclamped(a.y, b.y, (t - a.x) / (b.x - a.x));
    }
    return keys.back().y;
}

void ApplyEase(Tween& tween, Ease ease, const EaseCurve& curve) {
    if (ease != Ease::Unset) {
        tween.SetEase(ease);
        return;
    }
    tween.SetEase(Ease::Linear);
    // The lambda keeps its own copy, so the tween may outlive the curve passed in. Without keys
    // the motion stays linear.
    if (!curve.keys.empty()) tween.SetEaseCurve([curve](float t) { return curve.Evaluate(t); });
}

std::string FieldCodec<EaseCurve>::Check(const nlohmann::json& j, const TypeRegistry&) {
    if (!j.is_array()) return "expected a list of [progress, value] pairs";
    float last = -1e30f;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string e = codec::CheckVector(j[i], 2, 2);
        if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        float x = j[i][0].get<float>();
        // Equal progress is accepted: two keys at 0.5 make the value jump there.
        if (x < last) return "[" + std::to_string(i) + "]: progress must not go down";
        last = x;
    }
    return {};
}

void FieldCodec<EaseCurve>::Apply(EaseCurve& v, const nlohmann::json& j, BuildContext&) {
    v.keys.clear();
    for (const auto& k : j) v.keys.push_back({k[0].get<float>(), k[1].get<float>()});
}

}  // namespace sh
