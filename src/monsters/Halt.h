#pragma once
// The blocking monster: it shows up six units in front of the player and comes straight on, hurting a player
// inside its hit box every 0.36 s. It never path-finds. A player who turns away and gets more than six
// units off finds it vanished and standing six units ahead again. Its drone starts when it is made or woken
// and stops at its first vanishing; hiding or leaving the room puts it to sleep until the room wakes it.
#include <vector>

#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class BoxCollider2D;
class Collider2D;
class Halt;

class AppearState_Halt : public MonState {
public:
    // Being made starts the drone: it sounds as soon as the monster exists.
    AppearState_Halt(MonsterStateMachine& machine, Halt& halt, Player* player);
    Vector2 currentPos{0, 0}, moveDir{0, 0};
    Halt& halt;

protected:
    StateSetup Setup() const override { return {nullptr, true, StateSetup::Body::Show}; }
    void OnEnter() override;
    void Step() override;
};

class ChaseState_Halt : public MonState {
public:
    ChaseState_Halt(MonsterStateMachine& machine, Halt& halt, Player* player);
    Vector2 currentPos{0, 0}, moveDir{0, 0}, dist{0, 0};
    Halt& halt;
    float tmpX = 0;

protected:
    StateSetup Setup() const override {
        return {&MonsterData::runAnim, true, StateSetup::Body::Show, 0, 0.5f};
    }
    void OnEnter() override;
    void Step() override;
};

// Vanishing: lasts one frame, then shows up ahead of the player again or falls asleep.
class HideState_Halt : public MonHidingState {
public:
    HideState_Halt(MonsterStateMachine& machine, Halt& halt, Player* player);
    Halt& halt;
    void Tick() override { MonState::Tick(); }

protected:
    StateSetup Setup() const override { return {}; }
    void OnEnter() override;
    MonState* Next() override;
};

// Asleep and silent until the room wakes it.
class IdleState_Halt : public MonIdleState {
public:
    IdleState_Halt(MonsterStateMachine& machine, Halt& halt, Player* player);
    Halt& halt;

protected:
    StateSetup Setup() const override { return {}; }
    void OnEnter() override;
};

// Tuning of the blocking monster, written in its template.
struct HaltDef {
    float ahead = 6;         // world units in front of the player where it shows up
    float loseDistance = 6;  // world units behind a player walking away beyond which it vanishes
    float hitEvery = 0.36f;  // seconds between two blows
};

class Halt : public Monster {
public:
    HaltDef def;
    // Parts of the template (level data): its transform's position and its size are the hit box.
    Ref<BoxCollider2D> boxCol;

    // The drone while it sounds, else null.
    AudioSource* drone() const { return audioSource_.get(); }
    void PlaySound();
    void StopSound();
    // Every frame while it comes on: hurts the player inside the hit box, at most once per def.hitEvery.
    void Scanning();
    // def.ahead units ahead of the player, on the player's floor line.
    Vector2 AheadOfPlayer() const;

    void SetRoom(Room& room) override;
    void WakeUp() override;
    void Disable() override;
    void Destroy() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonHidingState> GetHidingState(Player* p) override;

private:
    double nextTime_ = 0;            // game time of the next scan
    std::vector<Collider2D*> cols_;  // what the hit box overlapped at the last scan
    Ref<AudioSource> audioSource_;   // the drone
};

}  // namespace sh
