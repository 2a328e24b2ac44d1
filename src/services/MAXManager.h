#pragma once
// The mediated ads: starts the provider and the three controllers on its object, and holds the time the
// last full-screen ad ended, from which the interval between interstitials counts.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class MAX_InterAds;
class MAX_RewardAds;
class MAX_BannerAds;

class MAXManager : public Component {
public:
    Ref<MAX_InterAds> interAdsController;
    Ref<MAX_RewardAds> rewardedAdsController;
    Ref<MAX_BannerAds> bannerAdsController;
    // Seconds of game time since start when the last full-screen ad ended; 0 at start.
    double adDisplayedTime = 0;

    MAX_InterAds* InterAdController() const { return interAdsController.get(); }
    MAX_RewardAds* RewardedAdsController() const { return rewardedAdsController.get(); }
    MAX_BannerAds* BannerAdsController() const { return bannerAdsController.get(); }

    void Start() override;
    void ShowInterAds(std::function<void()> cb, bool preinter);
    void ShowRewardAds(std::function<void()> cb);
    void ShowBannerAds();
    void HideBannerAds();
    void JustShowedAnAd();

private:
    bool AdsIgnored();
};

}  // namespace sh
