#pragma once
// Opacity and input switches for a whole UI sub-tree: its alpha multiplies every graphic below it, and it
// can make the widgets below non-interactable or let the pointer pass through them. A disabled group has
// no effect.
#include "platform/Component.h"
#include "platform/Tween.h"

namespace sh {

class GameObject;

// What the canvas groups from the canvas down to some object add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component, public Fadable {
public:
    float alpha = 1;  // [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one no longer apply below it.
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    // The combined effect of the enabled groups on `object` and above it, up to its canvas.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    // The state below this group, given the state above it (a walk down the tree).
    GroupState Apply(GroupState above) const;
};

}  // namespace sh
