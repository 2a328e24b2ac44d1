#pragma once
// The lurking monster: unseen nearly always. With free floor behind the player's back it slips in there and
// keeps attackDist behind, moving as the player moves; after a while it screeches and strikes two seconds
// later. A player who turns to face it catches it: it shows itself a moment and withdraws. A back to the
// wall keeps it away, and so do hiding and leaving the room.
#include "monsters/MonState.h"
#include "monsters/Monster.h"

namespace sh {

class Screech;

// Free floor attackDist behind the player's back: nothing solid there, and not past the floor's end.
bool SpaceBehind(Player& player, const Monster& monster);
// Face to face: the monster looks at the player and the player looks back at it.
bool FaceToFace(const Monster& monster, const Player& player);
// attackDist behind the player's back on the player's floor line, looking at the player.
void PlaceBehind(Monster& monster, const Player& player);

class AppearState_Screech : public MonState {
public:
    using MonState::MonState;

protected:
    void OnEnter() override;
};

class HidingState_Screech : public MonHidingState {
public:
    using MonHidingState::MonHidingState;
    float startToChase = 0;  // seconds to the next approach

    bool canMoveBehind() const { return _canMoveBehind; }
    // Free space appearing behind the player restarts the countdown.
    void canMoveBehind(bool value);
    // Its own wait, not the base's timed one.
    void Tick() override { MonState::Tick(); }

protected:
    StateSetup Setup() const override { return {nullptr, true, StateSetup::Body::Hide}; }
    void OnEnter() override;
    void Step() override;
    MonState* Next() override;

private:
    bool _canMoveBehind = false;
};

class ChaseState_Screech : public MonState {
public:
    using MonState::MonState;
    float chaseDuration = 0;
    int chaseTime = 0;  // catches left before it withdraws for good
    Vector2 dir{0, 0};
    float dir2Player = 0;
    bool f2f = false;

protected:
    StateSetup Setup() const override { return {nullptr, true, StateSetup::Body::Hide}; }
    void OnEnter() override;
    void Step() override;
};

class IdleState_Screech : public MonIdleState {
public:
    using MonIdleState::MonIdleState;

protected:
    // Caught: seen for 0.3 s.
    StateSetup Setup() const override { return {&MonsterData::idleAnim, true, StateSetup::Body::Show, 0.3f}; }
    MonState* Next() override;
};

class AttackState_Screech : public MonState {
public:
    using MonState::MonState;
    float prepareAttack = 0;  // warning time left
    float dir2Player = 0;
    bool f2f = false;

protected:
    void OnEnter() override;
    void Step() override;
};

class Screech : public Monster {
public:
    // After joining a room it shows itself and then lurks or waits (nothing while the states are unmade).
    void SetRoom(Room& room) override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;
    std::unique_ptr<MonHidingState> GetHidingState(Player* p) override;
};

}  // namespace sh
