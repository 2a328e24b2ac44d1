#pragma once
// The mediated rewarded ad: the caller's callback runs only when the reward is granted.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace sh {

struct AdInfo;
struct AdError;

class MAX_RewardAds : public Component {
public:
    std::string adUnitId = "house_reward";  // a setting of the build
    int retryAttempt = 0;
    std::function<void()> viewSuccessCallback;
    bool IsShowing = false;

    void InitializeRewardedAds();
    // Shows a loaded ad; with none loaded nothing happens and `cb` never runs.
    void ShowReward(std::function<void()> cb);
    void OnDestroy() override;

private:
    void Load();
    void OnLoadFailed();
    void OnDisplayed(const AdInfo& info);
    void OnDisplayFailed(const AdInfo& info);
    void OnClicked(const AdInfo& info);
    void OnRewarded(const AdInfo& info);
    void OnHidden();
};

}  // namespace sh
