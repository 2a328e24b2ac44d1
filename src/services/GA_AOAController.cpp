/*
 * Counts each launch in the key-value store and, once the configured delay has been passed, loads
 * an app-open ad and offers it at two moments: during a wait at start-up and on a return to the
 * foreground. Start sets listening after its gates; until then pause events do nothing. loadAd
 * registers the provider callbacks, and the hidden and displayFailed ones call it again to request
 * the next ad. Both moments end in showAdIfAvailable, which depends on isShowingAd, subscribed and
 * the provider's readiness.
 */
#include "services/GA_AOAController.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "services/AdProvider.h"
#include "services/BridgeController.h"
#include "services/GAManager.h"
#include "services/GameConfig.h"
#include "services/MAXManager.h"
#include "services/MAX_BannerAds.h"
#include "services/MAX_InterAds.h"
#include "services/MAX_RewardAds.h"

namespace sh {

int GA_AOAController::openedTime() const {
    return engine().prefs().GetInt(kOpenedCountKey, 0);
}

bool GA_AOAController::IsAdAvailable() const {
    AdProvider* provider = AdProvider::Of(engine());
    return provider && subscribed && provider->IsReady(AD_UNIT_ID);
}

// The comparison is strict: with the default delay of 1, the first launch tests 1 < 1 and gets no
// ad, while the second tests 1 < 2 and may show one.
bool GA_AOAController::canShowAd() const {
    return GameConfig(engine()).AOADelay() < openedTime();
}

void GA_AOAController::Start() {
    // Stored before canShowAd reads it, so the current launch is included, and ahead of the
    // ignoreAds test, so launches with ads switched off count too.
    engine().prefs().SetInt(kOpenedCountKey, openedTime() + 1);
    if (!canShowAd()) return;  // not in this process
    // The developer's switch for a game without ads covers this one too.
    if (BridgeController* b = BridgeController::instance(engine()); b && b->ignoreAds) return;
    loadAd();
    listening = true;
    StartSequence(tryShowAd(), "aoa-start");
}

void GA_AOAController::OnDestroy() {
    if (AdProvider* provider = AdProvider::Of(engine()); provider && subscribed)
        provider->Unsubscribe(AD_UNIT_ID);
}

void GA_AOAController::loadAd() {
    AdProvider* provider = AdProvider::Of(engine());
    if (!provider) return;
    if (subscribed) provider->Unsubscribe(AD_UNIT_ID);
    Ref<GA_AOAController> self(this);
    AdEvents e;
    e.loadFailed = [self](const AdError& err) {
        if (self) self->log().Info("Failed to load the ad. (reason: " + err.message + ")");
    };
    e.displayed = [self](const AdInfo&) {
        if (!self) return;
        self->log().Info("Displayed app open ad");
        self->log().Info("Recorded ad impression");
        self->isShowingAd = true;
    };
    e.hidden = [self](const AdInfo&) {
        if (!self) return;
        self->log().Info("Closed app open ad");
        self->isShowingAd = false;
        self->loadAd();
    };
    e.displayFailed = [self](const AdError& err, const AdInfo&) {
        if (!self) return;
        self->log().Info("Failed to present the ad (reason: " + err.message + ")");
        self->loadAd();
    };
    // Revenue is logged in millionths with any remaining fraction cut off: 0.25 becomes 250000.
    e.paid = [self](const AdInfo& i) {
        if (self)
            self->log().Info("Received paid event. (currency: USD, value: " +
                             std::to_string(static_cast<long long>(i.revenue * 1e6)) + ")");
    };
    provider->Subscribe(AD_UNIT_ID, AdFormat::AppOpen, std::move(e));
    subscribed = true;
    provider->Load(AD_UNIT_ID);
}

Task GA_AOAController::tryShowAd() {
    // Unscaled time keeps the wait running at time scale 0. If the load takes 12 s, the loop ends
    // at 10 s, showAdIfAvailable finds nothing ready, and the ad is left for a later return to the
    // foreground.
    while (!IsAdAvailable() && currentTime < kStartWaitSeconds) {
        co_await NextFrame{};
        currentTime += time().unscaledDeltaTime();
    }
    showAdIfAvailable();
}

void GA_AOAController::OnApplicationPause(bool paused) {
    OnAppStateChanged(!paused);
}

void GA_AOAController::OnAppStateChanged(bool foreground) {
    if (!listening || !canShowAd()) return;
    if (BridgeController* b = BridgeController::instance(engine())) {
        MAXManager* max = b->maxManager.get();
        GAManager* ga = b->_GAManager.get();
        // Any other ad on screen, a banner included, holds this one back; a manager or controller
        // that is null counts as not showing.
        const bool otherShowing =
            (max && max->InterAdController() && max->InterAdController()->IsShowing) ||
            (max && max->BannerAdsController() && max->BannerAdsController()->IsShowing) ||
            (max && max->RewardedAdsController() && max->RewardedAdsController()->IsShowing) ||
            (ga && ga->IsInterAdShowing());
        if (otherShowing) return;
    }
    log().Info(std::string("App State is ") + (foreground ? "Foreground" : "Background"));
    if (foreground) showAdIfAvailable();
}

void GA_AOAController::showAdIfAvailable() {
    if (isShowingAd || !IsAdAvailable()) return;
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Show(AD_UNIT_ID);
}

}  // namespace sh
