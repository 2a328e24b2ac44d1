#pragma once
// The listening monster: blind, it stands and wanders about its room listening to the player's steps. Eight
// units of audible walking (more than a crawl each frame) and it hears a step, marks the spot and runs
// there; within reach it leaps, knocks the player down and beats them to death. Standing still, creeping or
// hiding keeps the player safe.
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class ParticleEmitter;
class Figure;
class TrackEntry;
struct EventKey;

class AppearState_Figure : public MonState {
public:
    using MonState::MonState;

protected:
    void OnEnter() override;
};

class IdleState_Figure : public MonIdleState {
public:
    IdleState_Figure(MonsterStateMachine& machine, Figure& figure, Player* player);
    Figure& figure;
    float idleTime = 0;
    bool noWait = false;

    // The next stand is a short one (after running to a sound).
    void NoMoreWait() { noWait = true; }

protected:
    StateSetup Setup() const override {
        return {&MonsterData::idleAnim, true, StateSetup::Body::Keep, 0, 0.6f};
    }
    // Leaves the path agent running: a monster still moving slides on to the end of its path.
    void OnEnter() override;
    void Step() override;
};

class WanderingState_Figure : public MonState {
public:
    WanderingState_Figure(MonsterStateMachine& machine, Figure& figure, Player* player);
    Figure& figure;
    Vector2 targetPos{0, 0};

protected:
    StateSetup Setup() const override { return {&MonsterData::walkAnim, true}; }
    void OnEnter() override;
    void Step() override;
};

class ChaseState_Figure : public MonState {
public:
    ChaseState_Figure(MonsterStateMachine& machine, Figure& figure, Player* player);
    Figure& figure;
    IdleState_Figure* idleState;

protected:
    StateSetup Setup() const override { return {&MonsterData::runAnim, true}; }
    void OnEnter() override;
    void Step() override;
};

class AttackState_Figure : public MonState {
public:
    AttackState_Figure(MonsterStateMachine& machine, Figure& figure, Player* player);
    Vector2 targetPos{0, 0};
    int hitId = 0;  // blows landed so far in this attack

protected:
    void OnEnter() override;
    void Step() override;

private:
    void OnHit();
    Figure& figure;
};

// Tuning of the listening monster, written in its template.
struct FigureDef {
    float heardAfter = 8;      // world units of audible movement before it hears a step
    float silentStep = 0.02f;  // world units a frame: a crawl this slow is not heard
};

class Figure : public Monster {
public:
    FigureDef def;
    // Parts of the template (level data): shown where a step was heard; kept in the monster's room.
    Ref<ParticleEmitter> stepVisualPS;

    // Audible movement heard since the last step it heard, in world units.
    float heardSoFar() const { return currentDist_; }
    // It has heard the player at least once (and roared).
    bool hasHeard() const { return firstDetect_; }

    // Every frame of its idle, wandering and chase states.
    void ListeningPlayerStep();
    void heardPlayerStep();
    void UpdateAudioPos();
    // A footstep of its walk or run, on the rig's "step" events.
    void PlayStep();

    void SetRoom(Room& room) override;
    void Destroy() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetWanderingState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;

private:
    Vector2 oldPlayerPos_{0, 0};
    float currentDist_ = 0;  // audible movement heard since the last detection
    float ratioY_ = 1.8f;    // the room's depth squash, taken on joining a room
    bool firstDetect_ = false;
    Ref<AudioSource> audioSource_;  // the roar of the first detection, following the monster
};

}  // namespace sh
