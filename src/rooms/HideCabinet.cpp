/*
 * Runs the cabinet as two timed sequences, one for stepping in and one for stepping out, with
 * Update counting down the air between them. Interact marks the record and starts the first, which
 * hides the player halfway through and starts hideTimeRemain once the doors close. The end of the
 * air, or a call to Uninteract, starts the second, which puts the player back in front and
 * releases the record at its end.
 */
#include "rooms/HideCabinet.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/RoomScreens.h"

namespace sh {

namespace {
float SignOf(float v) {
    return v < 0 ? -1.f : 1.f;
}
void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}
}  // namespace

void HideCabinet::Awake() {
    Furniture::Awake();
    SetOpenStatus(0);
    if (SkeletonAnimation* s = skeleton.get()) s->gameObject().SetActive(false);
    Show(jackObj, false);
}

void HideCabinet::OnDisable() {
    // Its sequences stop with the room; a later visit starts from a closed, empty cabinet.
    leaving = false;
    hideTimeRemain = 0;
}

void HideCabinet::SetOpenStatus(int value) {
    // _openStatus starts at -1, so the first call gets through even for 0 and sets all three door
    // objects.
    if (value == _openStatus) return;
    _openStatus = value;
    Show(dongObj, value == 0);
    Show(moObj, value == 1);
    Show(moToangObj, value == 2);
}

void HideCabinet::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = std::dynamic_pointer_cast<DoorStatus>(inStatus);
    if (!thisStatus) thisStatus = std::make_shared<DoorStatus>();
    // A sprung jack cabinet comes back spent; every cabinet comes back closed.
    if (thisStatus->opened) thisStatus->interacted = true;
    SetOpenStatus(0);
}

float HideCabinet::HalfHideTime() const {
    PlayerHands* p = player();
    return (p ? p->HideDuration() : 0.2f) * 0.5f;
}

void HideCabinet::Notifi(bool value) {
    PlayerHands* p = player();
    // Out of breath there is no prompt; the player standing here gets it once the lungs are full.
    promptPending = value && p && !p->LungHealthy();
    if (p && !p->LungHealthy()) return;
    GameRun* gp = GameRun::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        const Vector3 a = notifiAnchor ? notifiAnchor->transform().position() : transform().position();
        n->Open(*this, {a.x, a.y});
    } else {
        n->Close(*this);
    }
}

void HideCabinet::OutOfRange() {
    // A used cabinet has already asked for its prompt to close in Interact, so only a free one
    // does so here.
    if (CanInteract()) Notifi(false);
}

void HideCabinet::Interact() {
    PlayerHands* p = player();
    // Checked before the base call, so a refused use leaves the record unmarked and starts no
    // sequence.
    if (!p || !p->LungHealthy() || !thisStatus) return;
    Furniture::Interact();
    StartSequence(interact(), "interact");
    onInteractEvt.Invoke();
}

Task HideCabinet::interact() {
    PlayerHands* p = player();
    GameRun* gp = GameRun::instance(engine());
    SoundManager* sm = SoundManager::instance(engine());
    if (hasJackInside) {
        SetOpenStatus(2);
        if (sm && gp) sm->PlaySfx(gp->gameData().openCabinetJack, 0, 0.8f);
        Show(jackObj, true);
        // The sign points from the player to the jack: a jack at x 3 and a player at x 2 give 1,
        // and equal positions also give 1.
        if (p && jackObj)
            p->GetScared(SignOf(jackObj->transform().position().x - p->position().x), 0.2f, true);
        ScareScreen* scare = gp && gp->jackJC ? gp->jackJC->GetComponent<ScareScreen>() : nullptr;
        // Copied into the callback, which then depends on the jack's Ref alone and not on the
        // cabinet.
        Ref<GameObject> jack = jackObj;
        if (scare)
            scare->Play([jack] { Show(jack, false); }, 0.6f);
        else
            Show(jackObj, false);
        co_return;
    }
    const float half = HalfHideTime();
    if (sm && gp) sm->PlaySfx(gp->gameData().cabinetDoorInOut, 0, 0.3f);
    if (p) p->ActiveScan(false);
    SetOpenStatus(1);
    co_await Seconds{half};
    // Fetched again because the player may have gone during the wait.
    p = player();
    if (!p || p->pepsi()) co_return;
    const Vector3 at = transform().position();
    p->Hide(true, Vector2{at.x, at.y + 1});
    if (SkeletonAnimation* s = skeleton.get()) {
        s->transform().SetLocalScale({static_cast<float>(p->axisDir().x), 1, 1});
        s->gameObject().SetActive(true);
    }
    co_await Seconds{half};
    SetOpenStatus(0);
    // Set last, so the air doesn't run down while the doors are still moving.
    hideTimeRemain = maxHideDuration;
}

void HideCabinet::Update() {
    // Notifi(true) clears promptPending itself once the lungs are healthy. Moving on to other
    // furniture drops the waiting prompt.
    if (promptPending) {
        PlayerHands* p = player();
        if (!p || p->currentFurniture().get() != this)
            promptPending = false;
        else if (p->LungHealthy() && CanInteract())
            Notifi(true);
    }
    if (hideTimeRemain <= 0) return;
    hideTimeRemain -= time().deltaTime();
    if (hideTimeRemain > 0) return;
    hideTimeRemain = 0;
    if (PlayerHands* p = player()) p->Suffocated();
    Uninteract();
}

void HideCabinet::Uninteract() {
    // Pushing the player out calls back here through the player's own leaving; one way out at a time.
    if (leaving) return;
    leaving = true;
    StartSequence(uninteract(), "uninteract");
}

Task HideCabinet::uninteract() {
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(gp->gameData().cabinetDoorInOut, 0, 0.3f);
    SetOpenStatus(1);
    // Zeroed before the wait, so Update can't run the air out on a player who is already leaving.
    hideTimeRemain = 0;
    const float half = HalfHideTime();
    co_await Seconds{half};
    if (PlayerHands* p = player(); p && !p->pepsi()) {
        const Vector3 g = GraphicsTransform().position();
        p->SetPos({g.x, g.y - 0.15f});
        // Leaving by the stick has already left the hide state; the push-out still has to.
        if (p->hidden()) p->Hide(false);
        p->BackToIdle();
        p->ActiveScan(true);
    }
    if (SkeletonAnimation* s = skeleton.get()) s->gameObject().SetActive(false);
    co_await Seconds{half};
    SetOpenStatus(0);
    // Held until now because Hide(false) above can lead back into Uninteract. The record comes
    // last, so nothing in this sequence clears interacted before the doors have closed.
    leaving = false;
    Furniture::Uninteract();
}

}  // namespace sh
