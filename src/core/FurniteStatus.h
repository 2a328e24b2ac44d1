#pragma once
// Saved state of one furniture piece: the items inside it and whether it has been used. Pieces with more
// state use a derived record; a room's list holds each under its own concrete type.
#include <cereal/types/vector.hpp>
#include <vector>

#include "core/GameTypes.h"

namespace sh {

// "Furnite": furniture (the saved records carry this spelling).
class FurniteStatus {
public:
    FurniteStatus() = default;
    FurniteStatus(const FurniteStatus&) = default;
    FurniteStatus& operator=(const FurniteStatus&) = default;
    virtual ~FurniteStatus() = default;

    std::vector<EPickable> items;
    bool interacted = false;

    void PutItem(EPickable itemType) { items.push_back(itemType); }
    // Removes the first entry equal to itemType; nothing when there is none.
    void ItemPicked(EPickable itemType);
    void Interact() { interacted = true; }
    virtual void Uninteract() { interacted = false; }

    template <class Archive>
    void serialize(Archive& ar) {
        ar(items, interacted);
    }
};

}  // namespace sh
