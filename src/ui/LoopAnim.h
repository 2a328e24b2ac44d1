#pragma once
// An endless pulse (scale up and back) or blink (opacity to a value and back) of an icon or sprite, in game
// time, until its object is deactivated.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "ui/EaseCurve.h"

namespace sh {

enum class ELoop { scaling = 0, fading = 1 };

class LoopAnim : public Component {
public:
    float delay = 0.3f;  // seconds before a pulse starts
    ELoop loopType = ELoop::scaling;
    float to = 1.1f;
    float startDuration = 0.25f;  // seconds
    float endDuration = 0.38f;    // seconds
    Ease startEase = Ease::Linear, endEase = Ease::Linear;
    EaseCurve startAC, endAC;
    float from = 1;
    // What a blink fades: this sprite, or else the first fadable component on the object (a UI image).
    Ref<SpriteRenderer> spriteRenderer;
    TweenPtr tweener;

    void OnEnable() override;
    void OnDisable() override;

private:
    Task Loop();
    Component* FadeTarget() const;
};

}  // namespace sh
