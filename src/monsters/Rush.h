#pragma once
// The rushing monster: the lights stutter, then it sweeps along a line 140 units long centred on the
// player's room, back and forth for goThroughDoor passes, following the player from room to room. Its front
// kills a player it crosses in the open; hiding is the only way through. It breaks the bulbs it passes and
// places itself directly (no path finding).
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Rush;

class AppearState_Rush : public MonState {
public:
    using MonState::MonState;
    bool first = false;

protected:
    void OnEnter() override;
};

class ChaseState_Rush : public MonState {
public:
    ChaseState_Rush(MonsterStateMachine& machine, Rush& rush, Player* player);
    Vector2 pos{0, 0};
    Vector2 from{0, 0}, to{0, 0};
    int chaseDirX = 1;
    int chaseCount = 0;  // passes still to start
    float centerX = 0;
    Rush& rush;
    bool chaseDone = false;  // no longer follows the player nor is saved
    float oldPosX = 0;       // rear end of the span tested against the player this frame
    Ref<Room> chaseRoom;
    bool enterPlayerRoom = false;
    bool gone = false;  // killed after its last pass; nothing more to do this frame

    void Start(int count);

protected:
    StateSetup Setup() const override { return {&MonsterData::runAnim, true}; }
    void OnEnter() override;
    void Step() override;

private:
    // Follows the player into `room` unless the rush is done; its record joins that room's list.
    void FollowInto(Room& room);
    void FollowTrapRoomShift(Room& playerRoom, Room& ownRoom);
    void stopChase();
    void EndOfPass(Room& playerRoom);
};

class Rush : public Monster {
public:
    void Howl(Vector2 pos);
    void Show();
    void UpdateHowl();
    // Flickers the lights of the player's room (the warning), with its caption.
    void Warn();
    void Destroy() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonState> GetChaseState(Player* p) override;

private:
    Ref<AudioSource> moveAS_;  // the looping rush sound, following the monster
    Ref<AudioSource> showAS_;  // looping, from when the front reaches the player's room
};

}  // namespace sh
