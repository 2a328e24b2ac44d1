/*
 * Owns a monster's states and runs one of them at a time. SetData builds them through the
 * monster's factories and enters the appear state; after that Update ticks the current state, and
 * changes go through ChangeState, which pairs each Exit with the next Enter. The states reach the
 * skeleton through the animation methods, which do nothing when there is none.
 */
#include "monsters/MonsterStateMachine.h"

#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/AnimationState.h"
#include "platform/SkeletonAnimation.h"

namespace sh {

MonsterStateMachine::MonsterStateMachine() = default;
MonsterStateMachine::~MonsterStateMachine() = default;

void MonsterStateMachine::SetData(Monster& monster, Player* player, const MonsterData&) {
    if (!skeleton) skeleton = gameObject().GetComponentInChildren<SkeletonAnimation>();
    // Cleared before the states are replaced: the assignments below delete any earlier ones, and
    // ChangeState would otherwise call Exit on a deleted object.
    currentState = nullptr;
    goThroughDoorState = std::make_unique<MonGoThroughDoorState>(*this, monster, player);
    appearState = monster.GetAppearState(player);
    idleState = monster.GetIdleState(player);
    wanderingState = monster.GetWanderingState(player);
    chaseState = monster.GetChaseState(player);
    attackState = monster.GetAttackState(player);
    hidingState = monster.GetHidingState(player);
    // If the kind has no appear state this is null, equal to currentState, so nothing is entered
    // and Update stays idle until another change.
    ChangeState(appearState.get());
}

void MonsterStateMachine::ChangeState(MonState* state) {
    // Asking for the running state does not restart it.
    if (state == currentState) return;
    if (currentState) currentState->Exit();
    // Set before Enter, so a change asked for during the entry leaves the new state and not the
    // old one.
    currentState = state;
    if (state) state->Enter();
}

std::shared_ptr<TrackEntry> MonsterStateMachine::PlayAnim(const std::string& animName, bool loop,
                                                          float timeScale) {
    SkeletonAnimation* s = skeleton.get();
    if (!s || !s->valid()) return nullptr;
    auto entry = s->SetAnimation(animName, loop);
    if (entry) entry->timeScale = timeScale;
    return entry;
}

std::shared_ptr<TrackEntry> MonsterStateMachine::PlayAnim(const std::string& animName, bool loop,
                                                          float timeScale,
                                                          std::function<void()> completeCallback) {
    // Stored even when no animation starts; the listener looks it up on completion, so it calls
    // whatever is stored by then.
    animCompleteCallback = std::move(completeCallback);
    auto entry = PlayAnim(animName, loop, timeScale);
    if (entry)
        entry->onComplete.Add([this](TrackEntry&) {
            if (animCompleteCallback) animCompleteCallback();
        });
    return entry;
}

void MonsterStateMachine::AddHandleEvent(std::function<void(TrackEntry&, const EventKey&)> handler) {
    if (SkeletonAnimation* s = skeleton.get(); s && s->valid()) s->state().onEvent.Add(std::move(handler));
}

void MonsterStateMachine::ActiveMaskInteraction(bool value) {
    if (SkeletonAnimation* s = skeleton.get())
        s->maskInteraction = value ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::None;
}

void MonsterStateMachine::Update() {
    if (currentState) currentState->Tick();
}

}  // namespace sh
