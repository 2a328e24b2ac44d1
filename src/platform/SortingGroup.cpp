/*
 * Builds sort keys by walking from a drawable up through its parents. The first enabled group
 * supplies the main fields, and the drawable's own order and depth become the part fields.
 */
#include "platform/SortingGroup.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

namespace sh {

void SortingGroup::Awake() {
    if (Renderer* r = engine().GetSystem<Renderer>()) id = r->NewSortingGroupId();
}

SortKey SortKeyFor(const Transform& t, int layer, int order) {
    const Vector3 p = t.position();
    for (const Transform* a = &t; a; a = a->parent()) {
        const SortingGroup* g = a->gameObject().GetComponent<SortingGroup>();
        if (!g || !g->enabled()) continue;
        // The walk ends here, so groups further up have no say.
        const Vector3 root = a->position();
        SortKey key{g->sortingLayer, g->sortingOrder, root.z, root.y};
        key.group = g->groupId();
        key.partOrder = order;
        key.partZ = p.z;
        key.partY = p.y;
        return key;
    }
    return {layer, order, p.z, p.y};
}

}  // namespace sh
