#include "ui/PlayBtn.h"

#include "audio/SoundManager.h"
#include "core/GameRun.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/SkeletonGraphic.h"
#include "ui/EndGameUI.h"

namespace sh {

SkeletonGraphic* PlayBtn::Rig() {
    SkeletonGraphic* s = skeleton.get();
    // The button wakes before the rig below it: a pose asked for earlier would be an empty stand-in.
    if (s && !s->valid() && !rigTried) {
        rigTried = true;
        s->Load(s->rigName);
    }
    return s;
}

void PlayBtn::Awake() {
    if (!skeleton) skeleton = gameObject().GetComponentInChildren<SkeletonGraphic>(true);
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Add([this] { Click(); });
}

void PlayBtn::OnEnable() {
    Restart();
}

void PlayBtn::Restart() {
    clicked = false;
    launched = false;
    launchDue = false;
    if (Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
    if (SkeletonGraphic* s = Rig()) s->SetAnimation("idle", true);
}

void PlayBtn::SetContinue(bool cont) {
    const std::string want = cont ? "continue" : "play";
    if (want == shownSkin) return;
    shownSkin = want;
    if (SkeletonGraphic* s = Rig()) {
        s->SetSkin(want);
        s->RefreshPose();
    }
}

void PlayBtn::Update() {
    if (launchDue) {
        launchDue = false;
        Launch();
        return;
    }
    // The run says which word fits: a saved run found at start, a fresh one after a replay.
    if (GameRun* gp = GameRun::instance(engine()); gp && !gp->playButtonText().empty())
        SetContinue(gp->playButtonText() == "continue");
}

void PlayBtn::OnPointerDown(PointerEventData&) {
    if (!clicked)
        if (SkeletonGraphic* s = Rig()) s->SetAnimation("click", false);
}

void PlayBtn::OnPointerUp(PointerEventData&) {
    if (!clicked)
        if (SkeletonGraphic* s = Rig()) s->SetAnimation("idle", true);
}

void PlayBtn::Click() {
    if (clicked) return;
    clicked = true;
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(gp->gameData().playBtn, 0, 0.4f);
    SkeletonGraphic* s = Rig();
    auto entry = s ? s->SetAnimation("release", false) : nullptr;
    if (!entry) {
        Launch();
        return;
    }
    Ref<PlayBtn> self(this);
    entry->onComplete.Add([self](TrackEntry&) {
        // Not from inside the skeleton's own step: starting play hides this very object.
        if (PlayBtn* b = self.get()) b->launchDue = true;
    });
}

void PlayBtn::Launch() {
    if (launched) return;
    launched = true;
    if (shownSkin != "continue") EndGameUI::ResetRunClock(engine());
    if (GameRun* gp = GameRun::instance(engine())) gp->LetsGo();
}

}  // namespace sh
