#pragma once
// Monster states: plain objects made once per monster and reused. Each state's entry is one row -
// StateSetup: the animation it plays, whether the body shows, its countdown - applied by MonState::Enter,
// so a kind's state says what it is rather than doing it; its Tick moves what moves (Step) and only asks
// whether to change state (Next).
#include <functional>
#include <string>

#include "monsters/MonsterData.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Monster;
class MonsterStateMachine;
class Player;
class Room;

struct StateSetup {
    enum class Body { Keep, Show, Hide };
    const std::string MonsterData::*anim = nullptr;  // null: keeps what plays
    bool loop = true;
    Body body = Body::Keep;
    float timer = 0;      // seconds counted down from entry; 0: no countdown
    float timeScale = 1;  // of the animation
};

class MonState {
public:
    MonState(MonsterStateMachine& machine, Monster& monster, Player* player);
    virtual ~MonState() = default;
    MonState(const MonState&) = delete;
    MonState& operator=(const MonState&) = delete;

    // Applies Setup(), then OnEnter().
    virtual void Enter();
    // Counts the timer down, runs Step(), then changes to Next() if it names a state.
    virtual void Tick();
    virtual void Exit() {}

    MonsterStateMachine& stateMachine;
    Monster& monster;
    const MonsterData& monData;
    Ref<Player> player;

protected:
    virtual StateSetup Setup() const { return {}; }
    virtual void OnEnter() {}
    virtual void Step() {}
    // The state to change to after this frame: the one Step or OnEnter asked for with GoTo, if any.
    virtual MonState* Next() { return wanted; }
    // Asks for a change of state at the end of this frame; forgotten on entry and before every Step.
    void GoTo(MonState* state) { wanted = state; }
    // Seconds left of the entry's countdown.
    float timer = 0;
    bool TimerDone() const { return timer <= 0; }

private:
    MonState* wanted = nullptr;
};

class MonIdleState : public MonState {
public:
    using MonState::MonState;

protected:
    StateSetup Setup() const override { return {&MonsterData::idleAnim, true}; }
    void OnEnter() override;
};

// Waits hideTime seconds, the body hidden when `hide`, then calls exitCallback once. hideTime 0 waits
// until something else changes the state.
class MonHidingState : public MonState {
public:
    using MonState::MonState;
    float hideTime = 0;
    std::function<void()> exitCallback;
    bool hide = true;

    void SetData(float time, std::function<void()> callback, bool hideBody);
    void Tick() override;
    void Exit() override;

protected:
    StateSetup Setup() const override;
};

// Walks straight to the door's far point, changes room there, and walks out to the appear point.
class MonGoThroughDoorState : public MonState {
public:
    using MonState::MonState;
    Vector2 disappearPos{0, 0}, startAppearPos{0, 0}, appearPos{0, 0};
    Ref<Room> targetRoom;
    std::function<void()> finishedCallback;
    int movePhase = 0;
    Vector2 currentPos{0, 0};

    void SetData(Vector2 disappear, Vector2 startAppear, Vector2 appear, Room& target,
                 std::function<void()> finished);
    void Exit() override;

protected:
    StateSetup Setup() const override { return {nullptr, true, StateSetup::Body::Show}; }
    void OnEnter() override;
    void Step() override;
};

}  // namespace sh
