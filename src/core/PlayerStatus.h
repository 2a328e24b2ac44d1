#pragma once
// Saved state of the player: where it is, its health, the item it holds and its flashlight.
#include "core/GameTypes.h"

namespace sh {

class PlayerStatus {
public:
    // Run position of the player's room, or the trap-room number when inTrapRoom.
    int currentRoomId = 0;
    bool inTrapRoom = false;
    float posX = 0, posY = 0;  // world position
    // Written at the start of a run and after a heal; damage does not change it.
    float health = 0;
    EPickable currentItem = EPickable::Null;
    bool flashLightOn = false;
    float flashLightBattety = 0;  // "battery": seconds of light left

    template <class Archive>
    void serialize(Archive& ar) {
        ar(currentRoomId, inTrapRoom, posX, posY, health, currentItem, flashLightOn, flashLightBattety);
    }
};

}  // namespace sh
