#pragma once
// Saved state of an exit door, a trap door or a hiding cabinet.
#include <cereal/types/base_class.hpp>

#include "core/FurniteStatus.h"

namespace sh {

class DoorStatus : public FurniteStatus {
public:
    bool opened = false;
    // Trap-room number behind a trap door.
    int connectedTrapRoomId = 0;

    void Open() { opened = true; }

    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<FurniteStatus>(this), opened, connectedTrapRoomId);
    }
};

}  // namespace sh
