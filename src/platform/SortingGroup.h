#pragma once
// Draws an object and everything under it as one piece: among other drawables the group sorts by its own
// layer, order and the depth (world y) of its root; inside, its parts sort by their own order and depth.
// A piece of furniture whose parts stack by order (drawers over the body) thus stays behind or in front of
// a character as a whole, by where it stands on the floor.
#include <cstdint>

#include "platform/Component.h"
#include "platform/RenderList.h"

namespace sh {

class SortingGroup : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Tells groups apart when two stand at the same depth, so their parts never interleave; handed out
    // by the renderer in creation order, so a replayed game draws alike.
    std::uint32_t groupId() const { return id; }

    void Awake() override;

private:
    std::uint32_t id = 0;
};

// The sort key of a drawable on `t` with its own layer and order: that of the nearest enabled sorting group
// among `t` and its ancestors, else its own.
SortKey SortKeyFor(const Transform& t, int layer, int order);

}  // namespace sh
