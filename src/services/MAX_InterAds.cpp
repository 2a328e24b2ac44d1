/*
 * Runs the life cycle of one interstitial ad unit. Initialising subscribes to the provider's
 * events and asks for the first load; after that the events drive everything, with a new load
 * after each close or failed display and a delayed one after a failed load. A show request parks
 * the caller's callback until the ad closes or fails to display, or hands it to the bridge's
 * backfill when no ad is ready. The showing flag guards that single callback slot.
 */
#include "services/MAX_InterAds.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "services/AdCallbacks.h"
#include "services/AdProvider.h"
#include "services/AdRevenue.h"
#include "services/AppsflyerManager.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "services/MAXManager.h"
#include "services/PreInterUI.h"

namespace sh {

void MAX_InterAds::InitializeInterstitialAds() {
    AdProvider* provider = AdProvider::Of(engine());
    if (!provider) return;
    // Each handler tests this reference first, since an event may arrive after the component is
    // gone.
    Ref<MAX_InterAds> self(this);
    AdEvents e;
    e.loaded = [self](const AdInfo& i) {
        if (self) self->OnLoaded(i);
    };
    e.loadFailed = [self](const AdError& err) {
        if (self) self->OnLoadFailed(err);
    };
    e.displayed = [self](const AdInfo& i) {
        if (self) self->OnDisplayed(i);
    };
    e.clicked = [self](const AdInfo& i) {
        if (self) self->OnClicked(i);
    };
    e.hidden = [self](const AdInfo& i) {
        if (self) self->OnHidden(i);
    };
    e.displayFailed = [self](const AdError& err, const AdInfo&) {
        if (self) self->OnDisplayFailed(err);
    };
    e.paid = [self](const AdInfo& i) {
        if (self) SendAdRevenue(self->engine(), &i);
    };
    // Subscribing comes before the first load, so that the result of that load finds its handlers.
    provider->Subscribe(adUnitId, AdFormat::Interstitial, std::move(e));
    log().Info("load inter ad");
    Load();
}

void MAX_InterAds::OnDestroy() {
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Unsubscribe(adUnitId);
}

void MAX_InterAds::Load() {
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Load(adUnitId);
}

void MAX_InterAds::ShowInter(std::function<void()> cb, bool withNotice) {
    // One slot: a request while an interstitial is on its way would drop the first caller's callback, and a
    // caller waiting on it (the death screen) would wait for ever. The second request shows nothing.
    if (IsShowing) {
        if (cb) cb();
        return;
    }
    viewSuccessCallback = std::move(cb);
    AdProvider* provider = AdProvider::Of(engine());
    BridgeController* bridge = BridgeController::instance(engine());
    if (provider && provider->IsReady(adUnitId)) {
        // Kept in a member because the notice is taken down later, from the display events.
        preinter = withNotice;
        // Set before the notice runs, not when the ad appears, so a second request made during the
        // notice is turned away too.
        IsShowing = true;
        PreInterUI* notice = bridge ? bridge->preInterUI.get() : nullptr;
        Ref<MAX_InterAds> self(this);
        // The notice is handed this step to run, so the component and the provider are looked up
        // again at that moment.
        auto show = [self] {
            if (!self) return;
            if (AdProvider* p = AdProvider::Of(self->engine())) p->Show(self->adUnitId);
        };
        // Without a notice object the ad is shown directly, even if a notice was asked for.
        if (preinter && notice)
            notice->Show(show);
        else
            show();
        return;
    }
    // The backfill owns the callback from here.
    auto forward = std::move(viewSuccessCallback);
    // A moved-from std::function has no specified content, so the slot is emptied explicitly.
    viewSuccessCallback = nullptr;
    if (bridge)
        bridge->ShowBackfillInterAds(std::move(forward));
    else if (forward)
        forward();
}

void MAX_InterAds::HideNotice() {
    // The flag makes this a no-op for ads shown without a notice and for a second call.
    if (!preinter) return;
    preinter = false;
    if (BridgeController* bridge = BridgeController::instance(engine()))
        if (PreInterUI* notice = bridge->preInterUI.get()) notice->Disable();
}

void MAX_InterAds::OnLoaded(const AdInfo&) {
    if (AppsflyerManager* af = AppsflyerManager::Of(engine())) af->SendInterReady();
    if (FirebaseManager* fb = FirebaseManager::Of(engine())) fb->LogEvent("ads_inter_load");
    log().Info("Interstitial ad is ready");
    retryAttempt = 0;
}

void MAX_InterAds::OnLoadFailed(const AdError& error) {
    log().Info("Interstitial failed to load: " + error.code + " " + error.message);
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("ads_inter_fail", "errormsg", error.message);
    // Counted up before the delay is worked out, so the first failure asks for the delay of
    // attempt 1, the next for attempt 2; a successful load starts the count again.
    retryAttempt += 1;
    Invoke([this] { Load(); }, RetryDelay(retryAttempt));
}

void MAX_InterAds::OnDisplayed(const AdInfo&) {
    HideNotice();
    log().Info("Interstitial displayed");
    if (AppsflyerManager* af = AppsflyerManager::Of(engine())) af->SendInterDisplayed();
    if (FirebaseManager* fb = FirebaseManager::Of(engine())) fb->LogEvent("ads_inter_show");
}

void MAX_InterAds::OnDisplayFailed(const AdError& error) {
    // Cleared before the callback runs, so that a new request made from the callback is not
    // refused as a second one.
    IsShowing = false;
    HideNotice();
    log().Info("Interstitial failed to display: " + error.code + " " + error.message);
    // The caller is released here as well: a failed display must not leave it waiting.
    InvokeAndClear(viewSuccessCallback);
    Load();
}

void MAX_InterAds::OnClicked(const AdInfo&) {
    if (AppsflyerManager* af = AppsflyerManager::Of(engine())) af->SendClickInter();
    if (FirebaseManager* fb = FirebaseManager::Of(engine())) fb->LogEvent("ads_inter_click");
}

void MAX_InterAds::OnHidden(const AdInfo&) {
    IsShowing = false;
    log().Info("Interstitial dismissed");
    InvokeAndClear(viewSuccessCallback);
    if (MAXManager* max = gameObject().GetComponent<MAXManager>()) max->JustShowedAnAd();
    Load();
}

}  // namespace sh
