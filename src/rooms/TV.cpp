/*
 * Plays static until the player is rewarded for an ad, then pays out coins and runs an animation
 * once. Control goes from Interact through the ad's callback to rewardSuccess, which starts
 * giveCoin and the animation side by side; OnRewardShown ends the animation's half by releasing
 * the TV and bringing the static back. audioSource is shared by these steps: StaticPlaying reads
 * it to avoid a second loop, and StopStatic clears it.
 */
#include "rooms/TV.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "services/BridgeController.h"

namespace sh {

void TV::OnEnable() {
    if (!StaticPlaying()) PlayStatic();
}

// A new run stops every looping effect after the first rooms have woken; the static comes back by itself.
void TV::Update() {
    if (thisStatus && !thisStatus->interacted && !StaticPlaying()) PlayStatic();
}

bool TV::StaticPlaying() const {
    const AudioSource* s = audioSource.get();
    return s && s->isPlaying();
}

void TV::Disable() {
    StopStatic();
}

void TV::PlayStatic() {
    SoundManager* sm = SoundManager::instance(engine());
    const GameData* data = FindGameData(engine());
    // Without a sound manager or game data nothing starts; Update tries again as long as the TV is
    // not in use.
    if (!sm || !data) return;
    const Vector3 p = transform().position();
    audioSource = sm->PlaySfxAPosition(data->whiteNoise, p.xy(), 0.15f, true);
}

void TV::StopStatic() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    audioSource = nullptr;
}

void TV::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = inStatus ? std::move(inStatus) : std::make_shared<FurniteStatus>();
    // A payout cut short by a quit has been paid for: the TV comes back usable.
    thisStatus->interacted = false;
}

Vector3 TV::ScreenPosition() const {
    if (SkeletonAnimation* s = skeleton.get()) return s->transform().position();
    return transform().position();
}

void TV::Notifi(bool value) {
    GameRun* gp = GameRun::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        const Vector3 s = ScreenPosition();
        n->Open(*this, {s.x + 0.9f, s.y + 1.1f});
    } else {
        n->Close(*this);
    }
}

void TV::Interact() {
    BridgeController* bridge = BridgeController::instance(engine());
    if (!bridge || !thisStatus) return;
    // The TV may be gone by the time the ad ends, so the callback holds a Ref and does nothing if
    // it is empty.
    Ref<TV> self = this;
    bridge->ShowRewardedAds([self] {
        if (TV* tv = self.get()) tv->rewardSuccess();
    });
}

void TV::rewardSuccess() {
    // The room may have been left while the ad played: the coins still belong to the player.
    Furniture::Interact();
    StopStatic();
    StartSequence(giveCoin(), "giveCoin");
    SkeletonAnimation* s = skeleton.get();
    // A missing or hidden skeleton cannot be relied on to report the end of an animation, so the
    // TV is released at once while the coins are still being paid.
    if (!s || !s->gameObject().activeInHierarchy()) {
        OnRewardShown();
        return;
    }
    Ref<TV> self = this;
    auto entry = s->SetAnimation("action", false);
    if (!entry) {
        OnRewardShown();
        return;
    }
    entry->onComplete.Add([self](TrackEntry&) {
        if (TV* tv = self.get()) tv->OnRewardShown();
    });
}

void TV::OnRewardShown() {
    if (SkeletonAnimation* s = skeleton.get()) s->SetAnimation("idle", true);
    Uninteract();
    if (PlayerHands* p = player()) p->ActiveScan(true);
    // In a room that is switched off the static stays silent; OnEnable starts it on return.
    if (gameObject().activeInHierarchy() && !StaticPlaying()) PlayStatic();
}

Task TV::giveCoin() {
    // The first coin comes after 0.3 s and the others 0.05 s apart, so a third would come at about
    // 0.4 s.
    co_await Seconds{0.3f};
    for (int i = 0; i < kRewardCoins; ++i) {
        if (i > 0) co_await Seconds{0.05f};
        GameRun* gp = GameRun::instance(engine());
        PlayerHands* p = player();
        GameObject* made = gp ? gp->GetPickableItem(EPickable::Coin) : nullptr;
        PickableItem* coin = made ? made->GetComponent<PickableItem>() : nullptr;
        if (!coin) co_return;
        made->transform().SetParent(&transform(), false);
        made->transform().SetPosition(ScreenPosition() + Vector3{0, 1, 0});
        made->transform().SetLocalScale({1, 1, 1});
        // A coin that is not picked up, or that finds no player, is destroyed so that it does not
        // stay hanging on the TV, its parent.
        if (!p || !p->PickItem(*coin, kCoinValue)) Destroy(made);
    }
}

}  // namespace sh
