#pragma once
// The ceiling monster: it drops from high above onto a random spot of the room, stands a moment looking at
// the player, then runs after them; within reach it leaps, knocks the player down and beats them, the fifth
// blow killing. A player it cannot reach (hidden, gone, already down) sends it back up out of sight, where
// it waits and drops again as soon as the player can be reached. Hiding, or leaving the room, escapes it.
#include "monsters/MonState.h"
#include "monsters/Monster.h"

namespace sh {

class YogaMaster;

class AppearState_Yogi : public MonState {
public:
    using MonState::MonState;
    Vector2 gfxPos{0, 0};    // the graphic's place above the floor point
    float acceleration = 0;  // the falling speed, units a second (downward negative)

protected:
    void OnEnter() override;
    void Step() override;
};

class IdleState_Yogi : public MonIdleState {
public:
    using MonIdleState::MonIdleState;
    float idleTime = 0;   // until it turns to the player
    float idleTime1 = 0;  // then until it runs or climbs

protected:
    void OnEnter() override;
    void Step() override;
};

class ChaseState_Yogi : public MonState {
public:
    ChaseState_Yogi(MonsterStateMachine& machine, Monster& monster, Player* player);
    float t = 0;  // since the last path

protected:
    StateSetup Setup() const override {
        return {&MonsterData::runAnim, true, StateSetup::Body::Keep, 0, 1.5f};
    }
    void OnEnter() override;
    void Step() override;
};

class AttackState_Yogi : public MonState {
public:
    AttackState_Yogi(MonsterStateMachine& machine, Monster& monster, Player* player);
    Vector2 targetPos{0, 0};
    int hitId = 0;  // blows landed so far in this attack

protected:
    void OnEnter() override;
    void Step() override;

private:
    void OnHit();
};

// Climbs back up out of sight and waits there for a player it can reach.
class HideState_Yogi : public MonHidingState {
public:
    using MonHidingState::MonHidingState;
    Vector2 gfxPos{0, 0};

    // Its own wait, not the base's timed one.
    void Tick() override { MonState::Tick(); }

protected:
    StateSetup Setup() const override { return {}; }
    void OnEnter() override;
    void Step() override;
};

// Tuning of the ceiling monster, written in its template.
struct YogaMasterDef {
    float dropHeight = 12;  // world units above its floor point it drops from: off the top of the screen
    float gravity = 24;     // world units/s/s: how fast its fall speeds up
};

class YogaMaster : public Monster {
public:
    YogaMasterDef def;
    // Parts of the template (level data): the unlit glow of its eyes, a child of the graphic kept on its
    // head as the rig moves it.
    Ref<GameObject> eyes;

    // A new drop.
    void WakeUp() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;
    std::unique_ptr<MonHidingState> GetHidingState(Player* p) override;

    // How high its graphic stands above its floor point.
    float GfxHeight() const;

    void LateUpdate() override;

    // Where the eyes sit in the head bone's space.
    static constexpr Vector2 kEyesInHead{0.55f, 0.16f};
};

}  // namespace sh
