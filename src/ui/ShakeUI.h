#pragma once
// The HUD's "nothing here" answer: a control shakes sideways for a quarter of a second and settles where
// it stood. Real time, so it also reads while the game is paused.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class RectTransform;

class ShakeUI : public Component {
public:
    // A shake already running restarts from the resting place.
    void Shake();
    bool shaking() const { return IsSequenceRunning(seq); }

    void Awake() override;
    void OnDisable() override;

private:
    Task shake();
    Ref<RectTransform> rt;
    Vector2 home{0, 0};
    SequenceHandle seq;
};

}  // namespace sh
