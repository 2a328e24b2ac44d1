/*
 * Runs the life cycle of one rewarded ad unit on the provider's events: load, show, reward, close,
 * load again. A show request stores the caller's callback, and only the reward event pays it out;
 * closing throws away what is left. The reward event therefore has to arrive before the close
 * event. The showing flag keeps the stored callback with the request that started the ad.
 */
#include "services/MAX_RewardAds.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "services/AdCallbacks.h"
#include "services/AdProvider.h"
#include "services/AdRevenue.h"
#include "services/AppsflyerManager.h"
#include "services/FirebaseManager.h"
#include "services/MAXManager.h"

namespace sh {

void MAX_RewardAds::InitializeRewardedAds() {
    AdProvider* provider = AdProvider::Of(engine());
    if (!provider) return;
    // The handlers may outlive the component, so each one tests this reference before touching it.
    Ref<MAX_RewardAds> self(this);
    AdEvents e;
    e.loaded = [self](const AdInfo&) {
        if (!self) return;
        if (AppsflyerManager* af = AppsflyerManager::Of(self->engine())) af->SendRewardedReady();
        // A successful load ends the run of failures, so the next failure waits for the delay of
        // attempt 1 again.
        self->retryAttempt = 0;
    };
    e.loadFailed = [self](const AdError&) {
        if (self) self->OnLoadFailed();
    };
    e.displayed = [self](const AdInfo& i) {
        if (self) self->OnDisplayed(i);
    };
    e.clicked = [self](const AdInfo& i) {
        if (self) self->OnClicked(i);
    };
    e.paid = [self](const AdInfo& i) {
        if (self) SendAdRevenue(self->engine(), &i);
    };
    e.hidden = [self](const AdInfo&) {
        if (self) self->OnHidden();
    };
    e.displayFailed = [self](const AdError&, const AdInfo& i) {
        if (self) self->OnDisplayFailed(i);
    };
    e.rewarded = [self](const AdInfo& i) {
        if (self) self->OnRewarded(i);
    };
    provider->Subscribe(adUnitId, AdFormat::Rewarded, std::move(e));
    log().Info("load rewarded ad");
    // Loading comes last, when the handlers for its result are in place.
    Load();
}

void MAX_RewardAds::OnDestroy() {
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Unsubscribe(adUnitId);
}

void MAX_RewardAds::Load() {
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Load(adUnitId);
}

void MAX_RewardAds::ShowReward(std::function<void()> cb) {
    // The reward on screen belongs to whoever asked for it: a second request must not take it over (a
    // revive watched would pay for a HUD item instead). Like a request with no ad ready, it does nothing.
    if (IsShowing) return;
    // Stored before the readiness test. If no ad is ready, the callback stays here unused until
    // the next request replaces it.
    viewSuccessCallback = std::move(cb);
    AdProvider* provider = AdProvider::Of(engine());
    if (!provider || !provider->IsReady(adUnitId)) return;
    // Set at the request and not at the display event, so a second request in between cannot
    // replace the callback.
    IsShowing = true;
    provider->Show(adUnitId);
}

void MAX_RewardAds::OnLoadFailed() {
    // The first failure in a row passes 1 to the delay, the second 2, and so on.
    retryAttempt += 1;
    Invoke([this] { Load(); }, RetryDelay(retryAttempt));
}

void MAX_RewardAds::OnDisplayed(const AdInfo& info) {
    IsShowing = true;
    if (AppsflyerManager* af = AppsflyerManager::Of(engine())) af->SendRewardedDisplayed();
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("ads_reward_show", "placement", info.placement);
}

void MAX_RewardAds::OnDisplayFailed(const AdInfo& info) {
    // Requests are accepted again, but the callback is not run: nothing was watched, so nothing is
    // earned.
    IsShowing = false;
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("ads_reward_fail", "placement", info.placement);
    Load();
}

void MAX_RewardAds::OnClicked(const AdInfo& info) {
    if (AppsflyerManager* af = AppsflyerManager::Of(engine())) af->SendClickRewarded();
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("ads_reward_click", "placement", info.placement);
}

void MAX_RewardAds::OnRewarded(const AdInfo& info) {
    // The ad still counts as showing at this point, so a rewarded request made from inside the
    // callback does nothing; the flag falls only when the ad closes.
    InvokeAndClear(viewSuccessCallback);
    // The manager sits on the same game object. A paid reward restarts the wait for the next
    // interstitial, while an ad closed without a reward leaves it alone.
    if (MAXManager* max = gameObject().GetComponent<MAXManager>()) max->JustShowedAnAd();
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("ads_reward_complete", "placement", info.placement);
}

void MAX_RewardAds::OnHidden() {
    IsShowing = false;
    // A reward that was not earned must not be paid by a later ad.
    viewSuccessCallback = nullptr;
    // The ad has been used up, so the next one is fetched right away.
    Load();
}

}  // namespace sh
