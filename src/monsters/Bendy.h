#pragma once
// The statue monster: it stands as a stone statue until the player comes near (or a body walks into its
// area while the player is there to be caught). Then the room's lamps blink once, and a moment later the
// stone cracks open and it runs; its blow kills. A player out of reach (hidden, gone) turns it back to
// stone, which can wake again. The room's wake-up leaves it as it is.
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Bendy;
class GameObject;

class AppearState_Bendy : public MonState {
public:
    AppearState_Bendy(MonsterStateMachine& machine, Bendy& bendy, Player* player);
    Bendy& bendy;
    bool detected = false;

    void Exit() override;

protected:
    void OnEnter() override;
    void Step() override;
};

class IdleState_Bendy : public MonIdleState {
public:
    using MonIdleState::MonIdleState;
    float idleTime = 0, idleTime1 = 0;

protected:
    void OnEnter() override;
    void Step() override;
};

class ChaseState_Bendy : public MonState {
public:
    ChaseState_Bendy(MonsterStateMachine& machine, Bendy& bendy, Player* player);
    Bendy& bendy;
    float t = 0;  // seconds since the last path

protected:
    StateSetup Setup() const override { return {&MonsterData::runAnim, true}; }
    void OnEnter() override;
    void Step() override;
};

class AttackState_Bendy : public MonState {
public:
    AttackState_Bendy(MonsterStateMachine& machine, Bendy& bendy, Player* player);

protected:
    void OnEnter() override;
    void Step() override;

private:
    void OnHit();
};

// Tuning of the statue monster, written in its template.
struct BendyDef {
    float turnDelay = 0.44f;  // seconds from the lamps' blink to the stone cracking open
};

class Bendy : public Monster {
public:
    BendyDef def;
    // Parts of the template (level data): the stone figure shown while it is a statue (its x scale's sign
    // is the way it faces), and its trigger area's collider (on a child with a WakeArea).
    Ref<GameObject> statue;
    Ref<Collider2D> triggerCol;

    // The statue ignores the room's wake-up.
    void WakeUp() override {}
    // The lamps blink; def.turnDelay later it turns.
    void BendyTransform();
    // Into its idle (out of stone when it was a statue), with the sound of breaking stone.
    void turn();
    // True: shows the statue. False: hides it, the monster facing the way the statue faced.
    void Turn2Statue(bool toStatue);
    void UpdateSoundPos();

    void Awake() override;
    void Update() override;
    void Destroy() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;

private:
    int statueFacing_ = 1;
    Ref<AudioSource> audioSource_;  // the transformation's sound, following the monster while it plays
};

}  // namespace sh
