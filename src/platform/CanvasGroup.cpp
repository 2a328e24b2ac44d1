/*
 * Combines canvas groups in two directions: AlphaAt and InteractableAt climb from an object to its
 * canvas, while Apply folds one group into the state that a downward walk carries.
 */
#include "platform/CanvasGroup.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"

namespace sh {

namespace {
// Calls fn for every enabled group from `object` up to its canvas, nearest first; fn returns false to stop.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Stopping takes effect after this object, so its other enabled groups are still
            // passed to fn.
            if (!fn(*g) || g->ignoreParentGroups) stop = true;
        }
        if (stop || o->GetComponent<Canvas>()) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return yes = yes && g.interactable; });
    return yes;
}

GroupState CanvasGroup::Apply(GroupState s) const {
    // An alpha of 0.5 above and 0.8 here gives 0.4, or 0.8 when the parents are ignored.
    if (ignoreParentGroups) s = {};
    s.alpha *= alpha;
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

}  // namespace sh
