/*
 * Keeps one current state and passes the frame and physics updates to it. WakeUp finds the
 * joystick, makes the states once and enters idle; Ready then releases the input that WakeUp
 * froze. ChangeState does the switching, and Ded leaves no state until the next WakeUp. The states
 * call back into the machine to play animations, show or hide the rig and change state.
 */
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
    if (InputManager* in = input_.get()) in->Freeze(value);
    if (Player* p = player_.get()) p->InputFrozen(value);
}

void StateMachine::WakeUp(Player& p) {
    player_ = &p;
    // The joystick lives on the HUD, a separate template.
    if (!input_) input_ = inputManager;
    if (!input_) input_ = engine().scene().FindObjectOfType<InputManager>();
    Freeze(true);
    Hide(false);
    if (SkeletonAnimation* h = headoffSkeleton.get()) h->gameObject().SetActive(false);
    if (!firstPlay_) {
        firstPlay_ = true;
        // The states keep this pointer for good, so the joystick has to be looked up before they
        // are made.
        InputManager* in = input_.get();
        idleState_ = std::make_unique<IdleState>(p, *this, in);
        moveState_ = std::make_unique<MoveState>(p, *this, in);
        hideState_ = std::make_unique<HideState>(p, *this, in);
        goToOtherRoomState_ = std::make_unique<GoToOtherRoomState>(p, *this, in);
        scaredState_ = std::make_unique<ScaredState>(p, *this, in);
        getHitState_ = std::make_unique<GetHitState>(p, *this, in);
        fall2PepsiState_ = std::make_unique<Fall2PepsiState>(p, *this, in);
        dieState_ = std::make_unique<DieState>(p, *this, in);
        idleState_->SetData(EPickable::Key);
        moveState_->SetData(EPickable::Key);
    } else {
        ActiveMaskInteraction(false);
    }
    // After Ded there is no current state, so idle is really entered and subscribes again.
    ChangeState(*idleState_);
}

void StateMachine::Ready() {
    Freeze(false);
}

void StateMachine::ChangeState(State& state) {
    if (currentState_ == &state) return;
    if (currentState_) currentState_->Exit();
    // Set before Enter because Enter may change it: the knock-down and death states call Ded
    // there, which clears it. Nothing may write it after Enter.
    currentState_ = &state;
    state.Enter();
}

std::shared_ptr<TrackEntry> StateMachine::PlayAnim(const std::string& animName, bool loop, float timeScale) {
    SkeletonAnimation* s = skeleton.get();
    // Without a rig the result is null, so callers must test it before they use the entry.
    if (!s) return nullptr;
    // Hooked once, on the first animation, or each event would be reported several times. The
    // handler list is read when an event fires, so handlers added later are heard too.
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
    if (Player* p = player_.get())
        if (FlashLight* f = p->flashLight.get()) f->ActiveMaskInteraction(value);
}

void StateMachine::Ded() {
    Freeze(true);
    // Exit drops the state's joystick subscriptions; with no state left, Update and FixedUpdate do
    // nothing.
    if (currentState_) currentState_->Exit();
    currentState_ = nullptr;
}

void StateMachine::Headoff() {
    // The two rigs trade places here, and WakeUp trades them back.
    Hide(true);
    if (SkeletonAnimation* h = headoffSkeleton.get()) {
        h->gameObject().SetActive(true);
        if (auto e = h->SetAnimation("animation", false)) e->timeScale = 0.7f;
    }
}

void StateMachine::Update() {
    if (currentState_) currentState_->Tick();
}

void StateMachine::FixedUpdate() {
    if (currentState_) currentState_->PhysicsStep();
}

void StateMachine::OnDestroy() {
    if (currentState_) currentState_->Exit();
    currentState_ = nullptr;
    // The listener captures `this`, so it must not outlive the machine.
    if (SkeletonAnimation* s = skeleton.get(); s && eventsHooked) s->state().onEvent.Remove(skeletonEventId);
}

}  // namespace sh
