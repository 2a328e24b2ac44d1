#pragma once
// The player's eight situations: idle, moving, hiding, walking through a door, scared, hit, knocked down
// and dead. Plain objects made once by the StateMachine and reused.
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Player;
class StateMachine;
class InputManager;
class Room;

class State {
public:
    State(Player& player, StateMachine& machine, InputManager* input)
        : player(&player), stateMachine(&machine), inputManager(input) {}
    virtual ~State();
    virtual void Enter() {}
    virtual void Tick() {}
    virtual void Exit() {}
    void PhysicsStep();

    Player* player;
    StateMachine* stateMachine;
    InputManager* inputManager;

protected:
    void SubLook();
    void SubMove();
    void SubStop();
    void UnsubAll();
    virtual void OnLook(Vector2) {}
    virtual void OnMove(Vector2) {}
    virtual void OnStop() {}

private:
    ListenerId lookId = 0, moveId = 0, stopId = 0;
};

// Standing and moving play one of three animations by what the hands hold: nothing, the flashlight or a
// painting (which takes both hands, the flashlight then stays down).
struct CarryAnims {
    const char* plain;
    const char* light;
    const char* painting;
    float timeScale;
};

class CarryingState : public State {
public:
    CarryingState(Player& player, StateMachine& machine, InputManager* input, CarryAnims anims)
        : State(player, machine, input), anims(anims), moveAnim(anims.plain) {}
    // The animation for what the hands now hold.
    void SetData(EPickable itemCarryType);
    void HoldFlashLight(bool yes);

    const CarryAnims anims;
    std::string moveAnim;
    bool holdingFlashlight = false;

protected:
    void PlayMoveAnim();
};

class IdleState : public CarryingState {
public:
    IdleState(Player& player, StateMachine& machine, InputManager* input)
        : CarryingState(player, machine, input, {"idle", "idle_light", "idle_pickup", 1.f}) {}
    void Enter() override;
    void Exit() override;

protected:
    void OnLook(Vector2 d) override;
    void OnMove(Vector2 d) override;
};

class MoveState : public CarryingState {
public:
    MoveState(Player& player, StateMachine& machine, InputManager* input);
    void Enter() override;
    void Exit() override;

protected:
    void OnLook(Vector2 d) override;
    void OnMove(Vector2 d) override;
    void OnStop() override;
};

class HideState : public State {
public:
    using State::State;
    float duration = 0.2f;  // seconds before a move leaves the hiding place
    float timeRemain = 0;
    void Enter() override;
    void Tick() override;
    void Exit() override;

protected:
    void OnMove(Vector2 d) override;
};

class GoToOtherRoomState : public State {
public:
    using State::State;
    Vector2 disappearPos, startAppearPos, appearPos;
    std::string moveAnim = "run_1";
    Ref<Room> targetRoom;  // none for the final door
    Vector2 currentPos;
    int movePhase = 0;
    std::function<void()> finished;
    // `carried` is the held kind (paintings run with "run_3").
    void SetData(Room* target, Vector2 disappear, Vector2 startAppear, Vector2 appear, EPickable carried,
                 std::function<void()> onArrived);
    void Enter() override;
    void Tick() override;
    void Exit() override;
};

class ScaredState : public State {
public:
    using State::State;
    float delay = 0;
    float dirX = 1;
    bool jumpBack = false;
    void SetData(float dirX, float delay, bool jumpBack);
    void Enter() override;

private:
    SequenceHandle sequence;
};

class GetHitState : public State {
public:
    using State::State;
    void Enter() override;
    void Exit() override;

protected:
    void OnLook(Vector2 d) override;
    void OnMove(Vector2 d) override;
};

class Fall2PepsiState : public State {
public:
    using State::State;
    float faceX = 1;
    void SetData(float faceX) { this->faceX = faceX; }
    void Enter() override;
};

class DieState : public State {
public:
    using State::State;
    void Enter() override;
};

}  // namespace sh
