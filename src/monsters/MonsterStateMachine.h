#pragma once
// Holds a monster's seven state slots (made once by SetData from the kind's factories), ticks the current
// state every frame and plays the monster rig's animations.
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class Monster;
class Player;
class SkeletonAnimation;
class TrackEntry;
struct EventKey;
struct MonsterData;
class MonState;
class MonIdleState;
class MonHidingState;
class MonGoThroughDoorState;

class MonsterStateMachine : public Component {
public:
    MonsterStateMachine();
    ~MonsterStateMachine() override;

    // Level data.
    Ref<SkeletonAnimation> skeleton;

    // Run time; a slot whose factory gave nothing stays empty.
    std::unique_ptr<MonGoThroughDoorState> goThroughDoorState;
    std::unique_ptr<MonState> appearState;
    std::unique_ptr<MonIdleState> idleState;
    std::unique_ptr<MonState> wanderingState;
    std::unique_ptr<MonState> chaseState;
    std::unique_ptr<MonState> attackState;
    std::unique_ptr<MonHidingState> hidingState;
    MonState* currentState = nullptr;
    std::function<void()> animCompleteCallback;

    // Makes the states in slot order (a later state may read an earlier slot) and enters the appear state.
    void SetData(Monster& monster, Player* player, const MonsterData& monsterData);
    // Nothing when `state` is already current (an empty one included).
    void ChangeState(MonState* state);
    bool Is(const MonState* state) const { return currentState == state; }
    std::shared_ptr<TrackEntry> PlayAnim(const std::string& animName, bool loop, float timeScale);
    // The callback belongs to the machine: a later call replaces what an earlier running entry will call.
    std::shared_ptr<TrackEntry> PlayAnim(const std::string& animName, bool loop, float timeScale,
                                         std::function<void()> completeCallback);
    // Every event of every animation of the rig, whatever state is current; never removed.
    void AddHandleEvent(std::function<void(TrackEntry&, const EventKey&)> handler);
    // True: the rig draws only outside sprite masks (a door frame).
    void ActiveMaskInteraction(bool value);

    void Update() override;
};

}  // namespace sh
