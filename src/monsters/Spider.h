#pragma once
// Spiders: a table lets a handful of them out when its empty drawer is pulled. Each sits still a moment,
// then runs at the player on the path grid, keeping apart from the others, and leaps at where the player
// will be a fifth of a second later. A leap that lands on the player bites once and the spider is gone; a
// miss is followed by a short pause and another leap, or a new chase. Hiding makes them stop and wait.
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class AudioSource;

class AppearState_Spider : public MonState {
public:
    using MonState::MonState;

protected:
    // Still and in view until the wait runs out.
    StateSetup Setup() const override { return {&MonsterData::idleAnim, true, StateSetup::Body::Show}; }
    void OnEnter() override;
};

class IdleState_Spider : public MonIdleState {
public:
    using MonIdleState::MonIdleState;

protected:
    MonState* Next() override;
};

class ChaseState_Spider : public MonState {
public:
    ChaseState_Spider(MonsterStateMachine& machine, Monster& monster, Player* player);
    Ref<AudioSource> audioSource;  // the looping walk, following the spider
    float t = 0;                   // since the last path refresh
    float delayTime = 0;           // holds back this spider's first leap; drawn once

    void Exit() override;

protected:
    StateSetup Setup() const override { return {&MonsterData::runAnim, true, StateSetup::Body::Show}; }
    void OnEnter() override;
    void Step() override;
};

class AttackState_Spider : public MonState {
public:
    using MonState::MonState;
    void Exit() override;

protected:
    void OnEnter() override;

private:
    SequenceHandle leap;
};

// Tuning of a spider, written in its template.
struct SpiderDef {
    float aimAhead = 0.2f;    // seconds of the player's motion the leap leads by
    float biteRadius = 0.5f;  // world units around the landing point
};

class Spider : public Monster {
public:
    SpiderDef def;

    // After a room change it runs at the player (nothing while the states are unmade).
    void SetRoom(Room& room) override;
    void WakeUp() override;
    void Destroy() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;
};

// The player's own body within the bite radius of where the spider stands.
bool LandedOnPlayer(Spider& spider, const Player& player);

}  // namespace sh
