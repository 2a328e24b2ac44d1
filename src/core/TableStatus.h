#pragma once
// Saved state of a table: whether its spiders have come out.
#include <cereal/types/base_class.hpp>

#include "core/FurniteStatus.h"

namespace sh {

class TableStatus : public FurniteStatus {
public:
    bool releasedSpiders = false;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<FurniteStatus>(this), releasedSpiders);
    }
};

}  // namespace sh
