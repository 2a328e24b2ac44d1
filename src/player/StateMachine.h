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
    // Parts of the template (level data); no tunables.
    Ref<InputManager> inputManager;          // the HUD's when left empty
    Ref<SkeletonAnimation> skeleton;         // the character rig ("player")
    Ref<SkeletonAnimation> headoffSkeleton;  // the beheading death's rig ("player_headoff")

    // ---- run-time state ----
    // The states exist from the first WakeUp on (null before) and live as long as the machine.
    IdleState* idleState() const { return idleState_.get(); }
    MoveState* moveState() const { return moveState_.get(); }
    HideState* hideState() const { return hideState_.get(); }
    GoToOtherRoomState* goToOtherRoomState() const { return goToOtherRoomState_.get(); }
    ScaredState* scaredState() const { return scaredState_.get(); }
    GetHitState* getHitState() const { return getHitState_.get(); }
    Fall2PepsiState* fall2PepsiState() const { return fall2PepsiState_.get(); }
    DieState* dieState() const { return dieState_.get(); }
    // Null before the first WakeUp and after Ded.
    State* currentState() const { return currentState_; }
    // The player it was woken for (null before).
    Player* player() const { return player_.get(); }
    // The joystick it listens to: inputManager, else the HUD's, found at the first WakeUp.
    InputManager* input() const { return input_.get(); }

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

    bool Is(const State* s) const { return currentState_ == s; }

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Ref<Player> player_;
    Ref<InputManager> input_;
    std::unique_ptr<IdleState> idleState_;
    std::unique_ptr<MoveState> moveState_;
    std::unique_ptr<HideState> hideState_;
    std::unique_ptr<GoToOtherRoomState> goToOtherRoomState_;
    std::unique_ptr<ScaredState> scaredState_;
    std::unique_ptr<GetHitState> getHitState_;
    std::unique_ptr<Fall2PepsiState> fall2PepsiState_;
    std::unique_ptr<DieState> dieState_;
    State* currentState_ = nullptr;
    bool firstPlay_ = false;  // the states have been made
    std::vector<std::function<void(const std::string&)>> eventHandlers;
    ListenerId skeletonEventId = 0;
    bool eventsHooked = false;
};

}  // namespace sh
