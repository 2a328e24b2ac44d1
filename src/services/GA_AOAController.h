#pragma once
// The app-open ad: shown at start as soon as it loads within the first 10 s, and when the application comes
// back to the foreground; never before the application has been opened more than "app_open_ad_delay" times.
#include <string>

#include "platform/Component.h"

namespace sh {

class GA_AOAController : public Component {
public:
    static constexpr const char* kOpenedCountKey = "opened_count";
    static constexpr float kStartWaitSeconds = 10;
    std::string AD_UNIT_ID = "house_appopen";  // a setting of the build
    bool isShowingAd = false;
    float currentTime = 0;  // seconds waited at start, real time

    int openedTime() const;
    bool IsAdAvailable() const;
    bool canShowAd() const;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnAppStateChanged(bool foreground);

private:
    void loadAd();
    Task tryShowAd();
    void showAdIfAvailable();
    bool subscribed = false, listening = false;
};

}  // namespace sh
