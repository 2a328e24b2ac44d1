/*
 * Runs the monster states frame by frame. On a change of state the machine calls Enter, then Tick
 * every frame; the base class applies the entry row, counts the timer down and follows a request
 * for another state, while subclasses fill in the steps between. The hiding and door states are
 * given their data through SetData before the change, since their entry reads it. What a state
 * does to the body goes through the monster it shares with the others.
 */
#include "monsters/MonState.h"

#include <cmath>

#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

MonState::MonState(MonsterStateMachine& machine, Monster& m, Player* p)
    : stateMachine(machine), monster(m), monData(m.monsterData), player(p) {}

void MonState::Enter() {
    // Hide also stops the chase, even when it shows the body, so a path has to be asked for in
    // OnEnter or later to survive the entry.
    const StateSetup row = Setup();
    if (row.body == StateSetup::Body::Hide) monster.Hide(true);
    if (row.body == StateSetup::Body::Show) monster.Hide(false);
    if (row.anim && !(monData.*row.anim).empty())
        stateMachine.PlayAnim(monData.*row.anim, row.loop, row.timeScale);
    timer = row.timer;
    wanted = nullptr;
    OnEnter();
}

void MonState::Tick() {
    // Counted before Step: a timer of 0.5 with frames of 0.2 s goes 0.3, 0.1, -0.1, so TimerDone
    // first holds in the third Step.
    if (timer > 0) timer -= monster.time().deltaTime();
    wanted = nullptr;
    Step();
    // Step may have changed the state already (a killing blow, the end of a pass).
    if (!stateMachine.Is(this)) return;
    if (MonState* next = Next()) stateMachine.ChangeState(next);
}

void MonIdleState::OnEnter() {
    monster.StopChase();
}

void MonHidingState::SetData(float time, std::function<void()> callback, bool hideBody) {
    hideTime = time;
    exitCallback = std::move(callback);
    hide = hideBody;
}

StateSetup MonHidingState::Setup() const {
    return {nullptr, true, hide ? StateSetup::Body::Hide : StateSetup::Body::Keep};
}

void MonHidingState::Tick() {
    if (hideTime <= 0) return;
    hideTime -= monster.time().deltaTime();
    if (hideTime > 0) return;
    // Cleared before the call: the callback usually changes state, and may set a new one.
    auto callback = std::move(exitCallback);
    exitCallback = nullptr;
    if (callback) callback();
}

void MonHidingState::Exit() {
    monster.Hide(false);
}

void MonGoThroughDoorState::SetData(Vector2 disappear, Vector2 startAppear, Vector2 appear, Room& target,
                                    std::function<void()> finished) {
    disappearPos = disappear;
    startAppearPos = startAppear;
    appearPos = appear;
    targetRoom = &target;
    finishedCallback = std::move(finished);
    currentPos = monster.position();
}

void MonGoThroughDoorState::OnEnter() {
    stateMachine.ActiveMaskInteraction(true);
    movePhase = 0;
    monster.Look(disappearPos.x - currentPos.x < 0 ? -1 : 1);
}

void MonGoThroughDoorState::Step() {
    if (movePhase > 1) return;
    const Vector2 goal = movePhase == 0 ? disappearPos : appearPos;
    currentPos = Vector2::MoveTowards(currentPos, goal, monData.moveSpeed * monster.time().deltaTime());
    monster.SetPos(currentPos);
    if (Vector2::Distance(currentPos, goal) > 0.05f) return;
    if (movePhase == 0) {
        movePhase = 1;
        currentPos = startAppearPos;
        // The room changes before the position and the facing, because Look reads the depth scale
        // from the current room at the current height.
        if (Room* r = targetRoom.get()) monster.SetRoom(*r);
        monster.SetPos(currentPos);
        monster.Look(appearPos.x - currentPos.x < 0 ? -1 : 1);
        return;
    }
    // Set before the call, so later frames return at the top and the callback runs once per walk.
    movePhase = 2;
    if (finishedCallback) finishedCallback();
}

void MonGoThroughDoorState::Exit() {
    stateMachine.ActiveMaskInteraction(false);
}

}  // namespace sh
