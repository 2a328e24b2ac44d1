/*
 * Plays a timed loading bar and then asks the scene cover for the game scene. OnEnable resets the
 * state and starts load(), which fills the bar frame by frame, while Update and taps offer a
 * shortcut through _skip(). Both ways end in Finish(), which lets only the first one through.
 */
#include "ui/FakeLoad.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/InputDevices.h"
#include "platform/KeyValueStore.h"
#include "platform/Slider.h"
#include "platform/Time.h"
#include "ui/ChangeSceneEffect.h"

namespace sh {

ChangeSceneEffect* SceneCover(Engine& engine) {
    GameManager* gm = GameManager::instance(engine);
    return gm ? dynamic_cast<ChangeSceneEffect*>(gm->changeSceneEffect.get()) : nullptr;
}

void FakeLoad::OnEnable() {
    t = 0;
    shownFor = 0;
    done = false;
    // Read once per showing, before Finish sets the key, so a first-time player can't skip during
    // that same showing.
    returning = engine().prefs().GetInt(kSeenKey, 0) == 1;
    if (Slider* s = slider.get()) {
        s->SetMaxValue(100);
        s->SetValueWithoutNotify(0);
    }
    if (GameObject* h = skipHint.get()) h->SetActive(false);
    StartSequence(load(), "load");
}

Task FakeLoad::load() {
    while (t < 100) {
        co_await NextFrame{};
        // At 16.6 per second the bar needs 100 / 16.6, about 6.02 s. The last step may pass 100,
        // which ends the loop.
        t += kFillRate * time().deltaTime();
        if (Slider* s = slider.get()) s->SetValueWithoutNotify(t);
    }
    co_await Seconds{0.3f};
    Finish();
}

bool FakeLoad::canSkip() const {
    return returning && !done && shownFor >= kSkipAfter;
}

void FakeLoad::Update() {
    shownFor += time().deltaTime();
    // The hint is switched only when its state differs from canSkip(), so it also goes away once
    // done is set.
    if (GameObject* h = skipHint.get(); h && h->activeSelf() != canSkip()) h->SetActive(canSkip());
    const InputDevices* in = engine().GetSystem<InputDevices>();
    if (in && (in->GetKeyDown(SDL_SCANCODE_E) || in->GetKeyDown(SDL_SCANCODE_RETURN) ||
               in->GetKeyDown(SDL_SCANCODE_SPACE) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_A)))
        _skip();
}

void FakeLoad::OnPointerClick(PointerEventData&) {
    _skip();
}

void FakeLoad::_skip() {
    if (!canSkip()) return;
    // Stops load() first, or it would go on moving the bar after the skip.
    StopAllSequences();
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(100);
    Finish();
}

void FakeLoad::Finish() {
    if (done) return;
    // Set before the listeners run, so a skip made from one of them can't start a second
    // hand-over.
    done = true;
    engine().prefs().SetInt(kSeenKey, 1);
    onLoadFinish.Invoke();
    if (ChangeSceneEffect* cover = SceneCover(engine()))
        cover->LoadScene(1);
    else
        log().Error("the loading screen found no scene-change cover: the game cannot be shown");
}

}  // namespace sh
