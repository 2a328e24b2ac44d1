#include "player/StateMachine.h"

#include "platform/AnimationState.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "player/FlashLight.h"
#include "player/InputManager.h"
#include "player/Player.h"

namespace sh {

void StateMachine::Freeze(bool value) {
    if (InputManager* in = inputManager.get()) in->Freeze(value);
    if (Player* p = player.get()) p->InputFrozen(value);
}

void StateMachine::WakeUp(Player& p) {
    player = &p;
    // The joystick lives on the HUD, a separate template.
    if (!inputManager) inputManager = engine().scene().FindObjectOfType<InputManager>();
    Freeze(true);
    Hide(false);
    if (SkeletonAnimation* h = headoffSkeleton.get()) h->gameObject().SetActive(false);
    if (!firstPlay) {
        firstPlay = true;
        InputManager* in = inputManager.get();
        idleState = std::make_unique<IdleState>(p, *this, in);
        moveState = std::make_unique<MoveState>(p, *this, in);
        hideState = std::make_unique<HideState>(p, *this, in);
        goToOtherRoomState = std::make_unique<GoToOtherRoomState>(p, *this, in);
        scaredState = std::make_unique<ScaredState>(p, *this, in);
        getHitState = std::make_unique<GetHitState>(p, *this, in);
        fall2PepsiState = std::make_unique<Fall2PepsiState>(p, *this, in);
        dieState = std::make_unique<DieState>(p, *this, in);
        idleState->SetData(EPickable::Key);
        moveState->SetData(EPickable::Key);
    } else {
        ActiveMaskInteraction(false);
    }
    ChangeState(*idleState);
}

void StateMachine::Ready() {
    Freeze(false);
}

void StateMachine::ChangeState(State& state) {
    if (currentState == &state) return;
    if (currentState) currentState->Exit();
    currentState = &state;
    state.Enter();
}

std::shared_ptr<TrackEntry> StateMachine::PlayAnim(const std::string& animName, bool loop, float timeScale) {
    SkeletonAnimation* s = skeleton.get();
    if (!s) return nullptr;
    if (!eventsHooked) {
        eventsHooked = true;
        skeletonEventId = s->state().onEvent.Add([this](TrackEntry&, const EventKey& key) {
            for (auto& h : eventHandlers) h(key.name);
        });
    }
    auto entry = s->SetAnimation(animName, loop);
    if (entry) entry->timeScale = timeScale;
    return entry;
}

void StateMachine::AddHandleEvent(std::function<void(const std::string&)> handler) {
    eventHandlers.push_back(std::move(handler));
}

void StateMachine::Hide(bool value) {
    if (SkeletonAnimation* s = skeleton.get()) s->gameObject().SetActive(!value);
}

void StateMachine::ActiveMaskInteraction(bool value) {
    if (SkeletonAnimation* s = skeleton.get())
        s->maskInteraction = value ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::None;
    if (Player* p = player.get())
        if (FlashLight* f = p->flashLight.get()) f->ActiveMaskInteraction(value);
}

void StateMachine::Ded() {
    Freeze(true);
    if (currentState) currentState->Exit();
    currentState = nullptr;
}

void StateMachine::Headoff() {
    Hide(true);
    if (SkeletonAnimation* h = headoffSkeleton.get()) {
        h->gameObject().SetActive(true);
        if (auto e = h->SetAnimation("animation", false)) e->timeScale = 0.7f;
    }
}

void StateMachine::Update() {
    if (currentState) currentState->Tick();
}

void StateMachine::FixedUpdate() {
    if (currentState) currentState->PhysicsStep();
}

void StateMachine::OnDestroy() {
    if (currentState) currentState->Exit();
    currentState = nullptr;
    if (SkeletonAnimation* s = skeleton.get(); s && eventsHooked) s->state().onEvent.Remove(skeletonEventId);
}

}  // namespace sh
