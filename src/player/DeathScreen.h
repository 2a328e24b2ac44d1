#pragma once
// The death screen as the player sees it; ui/PepsiUI implements it. The player finds it on the run's
// pepsiUI object when it goes down.
#include "core/GameTypes.h"

namespace sh {

class DeathScreen {
public:
    virtual ~DeathScreen() = default;
    // Shows the screen for a knock-down by `monster` after `passedDoors` doors.
    virtual void Open(EMonster monster, int passedDoors) = 0;
};

}  // namespace sh
