/*
 * Runs one scare from start to end. Play stores the callback, shows the effect root and starts the
 * sequence, which freezes input, waits out the delay, then plays the skeleton's animation. Finish
 * undoes the setup, and both ends of the sequence go through it, so an absent skeleton or
 * animation also gives the controls back.
 */
#include "ui/JumpScare.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "platform/GameObject.h"
#include "platform/SkeletonGraphic.h"
#include "player/InputManager.h"
#include "player/Player.h"
#include "player/StateMachine.h"

namespace sh {

namespace {
// Follows run, player and state machine to the input and gives null at the first absent link, so
// callers need one check.
InputManager* PlayerInput(Engine& e) {
    GameRun* gp = GameRun::instance(e);
    Player* p = gp ? gp->player.get() : nullptr;
    StateMachine* sm = p ? p->stateMachine.get() : nullptr;
    return sm ? sm->input() : nullptr;
}
}  // namespace

void JumpScare::Play(std::function<void()> finished, float delay) {
    onFinished = std::move(finished);
    running = true;
    if (GameObject* r = effectRoot.get()) r->SetActive(true);
    StartSequence(play(delay), "jumpscare");
}

Task JumpScare::play(float delay) {
    SoundManager* sm = SoundManager::instance(engine());
    if (InputManager* in = PlayerInput(engine())) in->Freeze(true);
    if (sm) sm->Vibrate(20);
    co_await Seconds{delay};
    GameRun* gp = GameRun::instance(engine());
    if (sm && gp) sm->PlaySfx(gp->gameData().jack, 0, 0.8f, false);
    if (sm) sm->Vibrate(500);
    if (GameObject* b = blocUIObj.get()) b->SetActive(true);
    SkeletonGraphic* s = scareSkeleton.get();
    if (s) s->gameObject().SetActive(true);
    auto entry = s ? s->SetAnimation(animName, false) : nullptr;
    if (!entry) {
        Finish();
        co_return;
    }
    entry->timeScale = 1.2f;
    // Cleared before the handler is attached, since a value left by an earlier scare would end the
    // wait below at once.
    scareDone = false;
    entry->onComplete.Add([this](TrackEntry&) { scareDone = true; });
    co_await Until{[this] { return scareDone; }};
    Finish();
}

void JumpScare::Finish() {
    if (onFinished) {
        // Emptied before the call, so a callback runs at most once.
        auto call = std::move(onFinished);
        onFinished = nullptr;
        call();
    }
    GameRun* gp = GameRun::instance(engine());
    if (Player* p = gp ? gp->player.get() : nullptr) p->HeartBeating(0.35f);
    if (InputManager* in = PlayerInput(engine())) in->Freeze(false);
    if (GameObject* b = blocUIObj.get()) b->SetActive(false);
    if (SkeletonGraphic* s = scareSkeleton.get()) s->gameObject().SetActive(false);
    running = false;
    if (GameObject* r = effectRoot.get()) r->SetActive(false);
}

}  // namespace sh
