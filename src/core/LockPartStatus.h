#pragma once
// Saved state of a lock part or a switch of a steel door.
#include <cereal/types/base_class.hpp>

#include "core/FurniteStatus.h"

namespace sh {

class LockPartStatus : public FurniteStatus {
public:
    // The item placed into the lock.
    EPickable placeItem = EPickable::Null;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<FurniteStatus>(this), placeItem);
    }
};

}  // namespace sh
