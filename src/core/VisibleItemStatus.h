#pragma once
// Saved state of a loose item lying in a room.
#include <cereal/types/base_class.hpp>

#include "core/FurniteStatus.h"

namespace sh {

class VisibleItemStatus : public FurniteStatus {
public:
    // Key until the item sets its own kind.
    EPickable itemType = EPickable::Key;
    float posX = 0, posY = 0;    // the item, world units
    float gPosX = 0, gPosY = 0;  // its graphics
    // The picture under the graphics and its rotation about the view axis in degrees.
    float texPosX = 0, texPosY = 0, texAngle = 0;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<FurniteStatus>(this), itemType, posX, posY, gPosX, gPosY, texPosX, texPosY,
           texAngle);
    }
};

}  // namespace sh
