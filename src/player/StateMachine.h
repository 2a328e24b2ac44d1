#pragma once
// The player's per-situation behaviour: owns the eight states, routes the joystick's events to the current
// one, plays the character rig's animations, runs the player's physics step and freezes or releases input.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "player/PlayerStates.h"

namespace sh {

class InputManager;
class SkeletonAnimation;
class TrackEntry;
class Player;

class StateMachine : public Component {
public:
    // Level data.
    Ref<InputManager> inputManager;
    Ref<SkeletonAnimation> skeleton;         // the character rig ("player")
    Ref<SkeletonAnimation> headoffSkeleton;  // the beheading death's rig ("player_headoff")

    // Run time; the states exist from the first WakeUp on and live as long as the machine.
    Ref<Player> player;
    std::unique_ptr<IdleState> idleState;
    std::unique_ptr<MoveState> moveState;
    std::unique_ptr<HideState> hideState;
    std::unique_ptr<GoToOtherRoomState> goToOtherRoomState;
    std::unique_ptr<ScaredState> scaredState;
    std::unique_ptr<GetHitState> getHitState;
    std::unique_ptr<Fall2PepsiState> fall2PepsiState;
    std::unique_ptr<DieState> dieState;
    State* currentState = nullptr;
    bool firstPlay = false;

    // Freezes input, shows the character rig, creates the states on the first call; ends in idle.
    void WakeUp(Player& player);
    // Releases input.
    void Ready();
    // Nothing when `state` is already current.
    void ChangeState(State& state);
    // Replaces what plays on track 0 of the character rig.
    std::shared_ptr<TrackEntry> PlayAnim(const std::string& animName, bool loop, float timeScale = 1);
    // Handler for every animation event of the character rig, whatever state is current.
    void AddHandleEvent(std::function<void(const std::string& eventName)> handler);
    void Hide(bool value);
    // True while walking through a door frame: the rig and the flashlight draw only outside sprite masks.
    void ActiveMaskInteraction(bool value);
    // "Ded": dead. Freezes input and leaves the machine without a state.
    void Ded();
    void Headoff();
    void Freeze(bool value);

    bool Is(const State* s) const { return currentState == s; }

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    std::vector<std::function<void(const std::string&)>> eventHandlers;
    ListenerId skeletonEventId = 0;
    bool eventsHooked = false;
};

}  // namespace sh
