#pragma once
// Saved state of one monster in a room: its kind (the template to clone on restore), state and position,
// and the fields of the rushing and seeking monsters.
#include "core/GameTypes.h"

namespace sh {

class MonsterStatus {
public:
    MonsterStatus() = default;
    MonsterStatus(EMonster type, EMonsterState state) : monsterType(type), currentState(state) {}

    EMonster monsterType = EMonster::None;
    EMonsterState currentState = EMonsterState::appear;
    float posX = 0, posY = 0;
    int rushChaseCount = 0, rushChaseDirX = 0;
    float rushChaseFromX = 0, rushChaseFromY = 0, rushChaseToX = 0, rushChaseToY = 0;
    int seekTargetRoomId = 0;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(monsterType, currentState, posX, posY, rushChaseCount, rushChaseDirX, rushChaseFromX,
           rushChaseFromY, rushChaseToX, rushChaseToY, seekTargetRoomId);
    }
};

}  // namespace sh
