/*
 * Gates requests for mediated ads before they reach the interstitial, rewarded and banner
 * controllers. The bridge's ignore switch is asked on each request to show an ad, and
 * interstitials must also wait out an interval. The controllers report back through the shared
 * time stamp, which the next interstitial request is measured against.
 */
#include "services/MAXManager.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "services/BridgeController.h"
#include "services/GameConfig.h"
#include "services/MAX_BannerAds.h"
#include "services/MAX_InterAds.h"
#include "services/MAX_RewardAds.h"

namespace sh {

void MAXManager::Start() {
    if (AdsIgnored()) return;  // no mediated ad is ever requested
    // The local provider needs no start-up handshake: it is ready as soon as it exists.
    log().Info("ad provider initialised");
    if (MAX_InterAds* c = interAdsController.get()) c->InitializeInterstitialAds();
    if (MAX_RewardAds* c = rewardedAdsController.get()) c->InitializeRewardedAds();
    if (MAX_BannerAds* c = bannerAdsController.get()) c->InitializeBannerAds();
}

bool MAXManager::AdsIgnored() {
    BridgeController* bridge = BridgeController::instance(engine());
    return bridge && bridge->ignoreAds;
}

void MAXManager::ShowInterAds(std::function<void()> cb, bool preinter) {
    // The caller may be waiting to go on, so each path that shows nothing still runs the callback.
    if (AdsIgnored()) {
        if (cb) cb();
        return;
    }
    // Requests that show nothing leave the interval where it was.
    if (time().time() - adDisplayedTime < GameConfig(engine()).IntersDelay()) {
        if (cb) cb();
        return;
    }
    if (MAX_InterAds* c = interAdsController.get())
        c->ShowInter(std::move(cb), preinter);
    else if (cb)
        cb();
}

void MAXManager::ShowRewardAds(std::function<void()> cb) {
    if (AdsIgnored()) {
        // With ads ignored, the reward is granted without an ad.
        if (cb) cb();
        return;
    }
    if (MAX_RewardAds* c = rewardedAdsController.get()) c->ShowReward(std::move(cb));
}

void MAXManager::ShowBannerAds() {
    if (AdsIgnored()) return;
    if (MAX_BannerAds* c = bannerAdsController.get()) c->ShowBanner();
}

void MAXManager::HideBannerAds() {
    // Hiding is not gated by the ignore switch, so a banner already up can still be taken down.
    if (MAX_BannerAds* c = bannerAdsController.get()) c->HideBanner();
}

void MAXManager::JustShowedAnAd() {
    // Called when an interstitial closes and when a rewarded ad pays out. With a delay of 60, a
    // call at 100 holds interstitials back until 160.
    adDisplayedTime = time().time();
}

}  // namespace sh
