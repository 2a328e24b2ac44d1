/*
 * Counts the run's play time and fills the end screen when its content appears. Update gathers
 * seconds in memory and StoreClock adds them to the stored total, so the run's full time is the
 * stored value plus the unsaved part. Update also watches the content object for the moment it
 * turns active and then calls Show. _GoHome leads back through a replay of the run, under the
 * scene cover if there is one.
 */
#include "ui/EndGameUI.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "services/BridgeController.h"
#include "ui/ChangeSceneEffect.h"
#include "ui/FakeLoad.h"
#include "ui/RateGame.h"
#include "ui/SettingsUI.h"

namespace sh {

namespace {
// A write of the settings file every few seconds of play at most.
constexpr float kStoreEvery = 10;
}  // namespace

float EndGameUI::runSeconds(Engine& engine) {
    const float s = engine.prefs().GetFloat(kRunSecondsKey, 0);
    // A missing, damaged or negative entry counts as 0, so it can't spoil later sums.
    return std::isfinite(s) && s > 0 ? s : 0;
}

void EndGameUI::ResetRunClock(Engine& engine) {
    engine.prefs().SetFloat(kRunSecondsKey, 0);
    // Seconds not yet stored belong to the old run; left in place, the next StoreClock would add
    // them to the new one.
    for (EndGameUI* ui : engine.scene().FindObjectsOfType<EndGameUI>()) ui->unsaved = 0;
}

std::string EndGameUI::FormatTime(float seconds) {
    // Rounded before it is split, so 59.6 gives "1:00" and not "0:60". 3725 splits into 1 h, 2
    // min, 5 s: "1:02:05".
    const long total = std::lround(std::max(0.f, seconds));
    const long h = total / 3600, m = total / 60 % 60, s = total % 60;
    char buf[32];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", m, s);
    return buf;
}

void EndGameUI::Awake() {
    if (GameRun* gp = GameRun::instance(engine()); gp && screen) gp->endGameUI = screen;
}

void EndGameUI::StoreClock() {
    if (unsaved <= 0) return;
    engine().prefs().SetFloat(kRunSecondsKey, runSeconds(engine()) + unsaved);
    unsaved = 0;
}

void EndGameUI::Update() {
    if (SettingsUI::InPlay(engine())) {
        unsaved += time().deltaTime();
        if (unsaved >= kStoreEvery) StoreClock();
    }
    const GameObject* s = screen.get();
    const bool shown = s && s->activeInHierarchy();
    // Only the change from hidden to shown counts, otherwise the sound and the banner request
    // would repeat every frame.
    if (shown && !wasShown) Show();
    wasShown = shown;
}

void EndGameUI::Show() {
    // Must come before the time text is set, which reads the stored total and would miss the last
    // unsaved seconds.
    StoreClock();
    GameRun* gp = GameRun::instance(engine());
    if (GameObject* b = gohomeBtn.get()) b->SetActive(true);
    if (Text* t = doorsText.get()) {
        // One door fewer than rooms: 12 rooms make 11 doors. Without a run the text shows 0.
        const int doors = gp ? std::max(0, gp->totalRooms() - 1) : 0;
        t->SetText("You passed all <color=#D6A94E>" + std::to_string(doors) + "</color> doors");
    }
    if (Text* t = timeText.get()) t->SetText("Time  " + FormatTime(runSeconds(engine())));
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(gp->gameData().endGame, 2, 0.8f);
    if (BridgeController* b = BridgeController::instance(engine())) b->ShowBannerAds(true);
}

void EndGameUI::_GoHome() {
    if (GameObject* b = gohomeBtn.get()) {
        // The hidden button doubles as the guard against a second press while the cover plays;
        // Show brings it back.
        if (!b->activeSelf()) return;
        b->SetActive(false);
    }
    if (BridgeController* b = BridgeController::instance(engine())) b->ShowBannerAds(false);
    Ref<EndGameUI> self(this);
    // The cover may call this later, when the component could be gone, so it holds a Ref and
    // checks it first.
    auto covered = [self] {
        EndGameUI* ui = self.get();
        if (!ui) return;
        Engine& e = ui->engine();
        if (GameRun* gp = GameRun::instance(e)) gp->Replay();
        if (GameManager* gm = GameManager::instance(e))
            if (auto* rate = dynamic_cast<RateGame*>(gm->rateGame.get())) rate->CheckRate();
        // Hiding the content lets Update clear wasShown, so the next victory triggers Show again.
        if (GameObject* s = ui->screen.get()) s->SetActive(false);
    };
    if (ChangeSceneEffect* cover = SceneCover(engine()))
        cover->Play(3, 1, covered);
    else
        covered();
}

void EndGameUI::OnApplicationPause(bool paused) {
    if (paused) StoreClock();
}

void EndGameUI::OnApplicationQuit() {
    StoreClock();
}

}  // namespace sh
