#pragma once
// The black hand: a stationary hazard that slides up and down one vertical line across the floor for ever.
// A player who touches its reach sets off its grab, and the grab's blow kills - even one who has hidden
// since. Passing it is a matter of timing: cross its line while it is away at the other end.
#include "monsters/MonState.h"
#include "monsters/Monster.h"

namespace sh {

class Collider2D;

class AppearState_BlackHand : public MonState {
public:
    using MonState::MonState;

protected:
    MonState* Next() override;
};

class IdleState_BlackHand : public MonIdleState {
public:
    using MonIdleState::MonIdleState;
    Vector2 from{0, 0}, to{0, 0};  // ends of the line; x is taken from where the hand stands
    Vector2 currentPos{0, 0}, targetPos{0, 0};
    int dir = 1;  // +1 heading for `to`, -1 for `from`

    void SetData(float fromY, float toY);

protected:
    void OnEnter() override;
    void Step() override;
};

// Tuning of the black hand, written in its template.
struct BlackHandDef {
    // The low and high end of its line: world heights in a main room, heights above the room's own in a
    // trap room, which the run may place anywhere. toY is above fromY.
    float fromY = 0, toY = 0;
    Vector2 from{0, 0}, to{0, 0};  // world points: only draw the line for editors
};

class BlackHand : public Monster {
public:
    BlackHandDef def;

    void Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) override;
    // The reach: a trigger area on a child, handed over by its relay.
    void OnTriggerEnter2D(Collider2D& other) override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
};

}  // namespace sh
