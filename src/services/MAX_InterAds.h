#pragma once
// The mediated interstitial: loads, shows (through the pre-ad notice when asked) and reloads; when none is
// ready the backfill interstitial takes the request.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace sh {

struct AdInfo;
struct AdError;

class MAX_InterAds : public Component {
public:
    std::string adUnitId = "house_inter";  // a setting of the build
    int retryAttempt = 0;
    bool preinter = false;
    std::function<void()> viewSuccessCallback;
    bool IsShowing = false;

    void InitializeInterstitialAds();
    // `cb` runs exactly once: when the ad closes or fails to show, or (through the backfill) at once.
    void ShowInter(std::function<void()> cb, bool preinter);
    void OnDestroy() override;

private:
    void Load();
    void OnLoaded(const AdInfo& info);
    void OnLoadFailed(const AdError& error);
    void OnDisplayed(const AdInfo& info);
    void OnDisplayFailed(const AdError& error);
    void OnClicked(const AdInfo& info);
    void OnHidden(const AdInfo& info);
    void HideNotice();
};

}  // namespace sh
