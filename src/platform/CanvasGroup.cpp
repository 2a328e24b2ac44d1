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

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return yes = yes && g.blocksRaycasts; });
    return yes;
}

GroupState CanvasGroup::Below(const GameObject& object, GroupState s) {
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) s = {};
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

}  // namespace sh
