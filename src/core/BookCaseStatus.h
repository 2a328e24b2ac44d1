#pragma once
// Saved state of a bookcase: the item it pops out.
#include <cereal/types/base_class.hpp>

#include "core/FurniteStatus.h"

namespace sh {

class BookCaseStatus : public FurniteStatus {
public:
    EPickable itemType = EPickable::Null;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<FurniteStatus>(this), itemType);
    }
};

}  // namespace sh
