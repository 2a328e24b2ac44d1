/*
 * Keeps one backfill interstitial loaded and passes control back to the caller of ShowInter when
 * the ad ends. Start calls LoadInterstitial, whose callbacks lead to a delayed retry, OnOpening,
 * OnClosed or OnFailedToShow; the last two load the next ad. viewSuccessCallback holds the
 * caller's continuation while IsShowing is true, and preinter remembers whether a notice has to be
 * taken down.
 */
#include "services/GA_InterAdController.h"

#include "platform/Ref.h"
#include "services/AdCallbacks.h"
#include "services/AdProvider.h"
#include "services/AppsflyerManager.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "services/MAXManager.h"
#include "services/PreInterUI.h"

namespace sh {

void GA_InterAdController::OnDestroy() {
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Unsubscribe(adUnitId);
}

void GA_InterAdController::LoadInterstitial() {
    AdProvider* provider = AdProvider::Of(engine());
    if (!provider) return;
    // Subscribe by itself would keep the unit's state in HouseAdProvider, and Load ignores a unit
    // that is still Ready. Dropping the unit first makes the following Load start afresh.
    if (interstitial) provider->Unsubscribe(adUnitId);
    Ref<GA_InterAdController> self(this);
    AdEvents e;
    e.loadFailed = [self](const AdError&) {
        if (!self) return;
        self->retryAttempt += 1;
        self->Invoke([c = self.get()] { c->LoadInterstitial(); }, RetryDelay(self->retryAttempt));
    };
    e.displayed = [self](const AdInfo&) {
        if (self) self->OnOpening();
    };
    e.hidden = [self](const AdInfo&) {
        if (self) self->OnClosed();
    };
    e.displayFailed = [self](const AdError&, const AdInfo&) {
        if (self) self->OnFailedToShow();
    };
    provider->Subscribe(adUnitId, AdFormat::Interstitial, std::move(e));
    interstitial = true;
    provider->Load(adUnitId);
}

void GA_InterAdController::ShowInter(std::function<void()> cb, bool withNotice) {
    // As for the mediated one: the callback of the interstitial on screen stays its caller's.
    if (IsShowing) {
        if (cb) cb();
        return;
    }
    viewSuccessCallback = std::move(cb);
    AdProvider* provider = AdProvider::Of(engine());
    if (provider && interstitial && provider->IsReady(adUnitId)) {
        preinter = withNotice;
        // Set before the provider answers, because the displayed event comes later. A second
        // request in between then takes the early return above instead of replacing the stored
        // callback.
        IsShowing = true;
        provider->Show(adUnitId);
        return;
    }
    InvokeAndClear(viewSuccessCallback);
}

void GA_InterAdController::OnOpening() {
    if (preinter) {
        preinter = false;
        if (BridgeController* b = BridgeController::instance(engine()))
            if (PreInterUI* notice = b->preInterUI.get()) notice->Disable();
    }
    if (AppsflyerManager* af = AppsflyerManager::Of(engine())) af->SendInterDisplayed();
    if (FirebaseManager* fb = FirebaseManager::Of(engine())) fb->LogEvent("ads_inter_show_backfill");
}

void GA_InterAdController::OnFailedToShow() {
    // Cleared ahead of the callback, so code run by it no longer sees this ad as showing.
    // JustShowedAnAd is left out here, as no ad was seen.
    IsShowing = false;
    if (preinter) {
        preinter = false;
        if (BridgeController* b = BridgeController::instance(engine()))
            if (PreInterUI* notice = b->preInterUI.get()) notice->Disable();
    }
    InvokeAndClear(viewSuccessCallback);
    LoadInterstitial();
}

void GA_InterAdController::OnClosed() {
    IsShowing = false;
    // The caller's continuation runs first, then the mediated side is told that an ad has just
    // ended, and last the next one is requested.
    InvokeAndClear(viewSuccessCallback);
    if (BridgeController* b = BridgeController::instance(engine()))
        if (MAXManager* max = b->maxManager.get()) max->JustShowedAnAd();
    LoadInterstitial();
}

}  // namespace sh
