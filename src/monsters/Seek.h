#pragma once
// The seeking monster: it rises screaming in the player's room, the chase tune starts, and it runs after
// the player on the room's path grid, following through doors and trap doors for goThroughDoor rooms
// counted from where it rose. Close by it calls down a bolt where the player stands; a player who steps
// off the mark in time is spared. Hiding stops it until the player comes out; a player beyond its last
// room is let go, and it vanishes.
#include <functional>

#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class AudioSource;
class GameObject;
class SeekMon;
class SkeletonAnimation;

class AppearState_Seek : public MonState {
public:
    using MonState::MonState;
    bool first = false;

protected:
    void OnEnter() override;
};

class IdleState_Seek : public MonIdleState {
public:
    using MonIdleState::MonIdleState;

protected:
    MonState* Next() override;
};

class ChaseState_Seek : public MonState {
public:
    ChaseState_Seek(MonsterStateMachine& machine, SeekMon& seek, Player* player);
    float t = 0;            // since the last path refresh
    int targetRoomId = 0;   // the last room it follows into
    bool first = false;     // targetRoomId is set
    double screamTime = 0;  // clock time of the next scream
    Ref<AudioSource> screamAS;

    // A restored monster keeps the last room it was bound to follow into.
    void Import(int target);

    void Exit() override;

protected:
    StateSetup Setup() const override { return {&MonsterData::runAnim, true}; }
    void OnEnter() override;
    void Step() override;
    MonState* Next() override;

private:
    void Scream();
    // Walks after a player in another room; false when it gave up instead.
    void Follow(Room& ownRoom, Room& playerRoom);
    bool gone = false;
};

class AttackState_Seek : public MonState {
public:
    AttackState_Seek(MonsterStateMachine& machine, SeekMon& seek, Player* player);
    SeekMon& seek;

protected:
    StateSetup Setup() const override { return {&MonsterData::attackAnim, false}; }
    void OnEnter() override;
};

// Tuning of the seeking monster, written in its template: the bolt's timing, which makes the moment a
// player has to step off the mark.
struct SeekMonDef {
    float boltDelay = 0.3f;  // seconds from the attack's start to the bolt's fall
    float markAt = 0.2f;     // seconds from the strike's start to taking the mark where the player stands
    float hitAt = 0.1f;      // seconds after the mark to hitting a player still on it
};

class SeekMon : public Monster {
public:
    SeekMonDef def;
    // Parts of the template (level data): the bolt's rig, a child of the monster until Init moves it under
    // the room.
    Ref<SkeletonAnimation> boltSkeleton;
    Ref<GameObject> eye;  // the unlit glow; dark while it rises, as it would float over the pool

    void Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) override;
    void Destroy() override;
    void SetRoom(Room& room) override;
    // Calls the bolt down on the player; `finished` runs when its animation ends.
    void Attack(std::function<void()> finished);

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;
    std::unique_ptr<MonState> GetAttackState(Player* p) override;

private:
    Task Strike();
    std::function<void()> boltFinished_;
};

}  // namespace sh
