#pragma once
// Base of every monster: its kind, its saved record and the room it belongs to. The kinds build their state
// machines on this; the room only uses what MonsterBase declares.
#include <functional>
#include <memory>

#include "rooms/MonsterBase.h"

namespace sh {

class Monster : public MonsterBase {
public:
    // Joins `room` (SetRoom) and adopts `inStatus`, or makes a fresh record when given none.
    void Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) override;
    void SetRoom(Room& room) override;
    void WakeUp() override;
    void Disable() override;
    void Destroy() override;
    // Leaving through a door: for now the monster is put at `appearPos` at once.
    void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos, Vector2 appearPos,
                         std::function<void()> finished) override;
};

}  // namespace sh
