/*
 * Freezes the game behind a notice, then runs the caller's action. One sequence handle links the
 * entry points, so a new Show or a Disable stops the countdown in flight, and an action it had not
 * reached is dropped.
 */
#include "services/PreInterUI.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace sh {

void PreInterUI::Show(std::function<void()> action) {
    if (IsSequenceRunning(running)) StopSequence(running);
    if (GameObject* o = overlay.get()) o->SetActive(true);
    running = StartSequence(Run(std::move(action)), "preinter");
}

bool PreInterUI::showing() const {
    GameObject* o = overlay.get();
    return o && o->activeSelf();
}

Task PreInterUI::Run(std::function<void()> action) {
    engine().time().SetTimeScale(0);
    // Real time is needed here: with the time scale at 0, a wait in game time would not end.
    co_await RealSeconds{duration};
    engine().time().SetTimeScale(1);
    if (action) action();
    co_await RealSeconds{1};
    if (GameObject* o = overlay.get()) o->SetActive(false);
}

void PreInterUI::Disable() {
    if (GameObject* o = overlay.get()) o->SetActive(false);
    if (IsSequenceRunning(running)) StopSequence(running);
}

}  // namespace sh
