#pragma once
// The toilet monster: it sits in its place until a body walks into its trigger area or the player comes
// within reach, wakes with a gurgle, turns to the player and gives chase; each blow of its attack costs
// `damage`. A player it cannot attack (hidden, gone) is forgotten within a moment: it sits down where it
// stands and its trigger area is armed again.
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Collider2D;
class GameObject;
class ToiletMon;

class AppearState_Toilet : public MonState {
public:
    using MonState::MonState;

protected:
    StateSetup Setup() const override { return {&MonsterData::appearAnim, false}; }
    void OnEnter() override;
    MonState* Next() override;
};

class IdleState_Toilet : public MonIdleState {
public:
    IdleState_Toilet(MonsterStateMachine& machine, ToiletMon& toilet, Player* player);
    ToiletMon& toiletMon;
    float idleTime = 0, idleTime1 = 0;
    bool noWait = false;

    // The next idle is only a blink long (after a blow or a lost chase).
    void NoMoreWait() { noWait = true; }

protected:
    void OnEnter() override;
    void Step() override;
};

class ChaseState_Toilet : public MonState {
public:
    ChaseState_Toilet(MonsterStateMachine& machine, ToiletMon& toilet, Player* player);
    Ref<AudioSource> audioSource;  // the running sound, looped while it chases
    float t = 0;                   // seconds since the last path

    void Exit() override;

protected:
    StateSetup Setup() const override {
        return {&MonsterData::runAnim, true, StateSetup::Body::Keep, 0, 1.5f};
    }
    void OnEnter() override;
    void Step() override;

private:
    IdleState_Toilet* idleState;
};

class AttackState_Toilet : public MonState {
public:
    AttackState_Toilet(MonsterStateMachine& machine, ToiletMon& toilet, Player* player);
    IdleState_Toilet* idleState;  // the machine's idle state, kept when made

protected:
    void OnEnter() override;

private:
    void OnHit();
};

class ToiletMon : public Monster {
public:
    // Parts of the template (level data): the collider of its trigger area (on a child with a WakeArea),
    // and its eyes - shut while it sits, lit once it wakes.
    Ref<Collider2D> triggerCol;
    Ref<GameObject> eyes;

    void OpenEyes(bool open);

    // The room's wake-up sits it down again.
    void WakeUp() override;
    // A body in the trigger area wakes it, unless it is hiding (or the body is a player it may not attack).
    void BodyEntered(Collider2D& body);
    // Up: the trigger area is off while it is awake.
    void Stand(bool up);
    void Destroy() override;

    void Awake() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;
};

}  // namespace sh
