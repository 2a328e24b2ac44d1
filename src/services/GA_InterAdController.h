#pragma once
// The backfill interstitial, shown when no mediated interstitial is loaded; never with the pre-ad notice.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace sh {

class GA_InterAdController : public Component {
public:
    std::string adUnitId = "house_backfill";  // a setting of the build
    bool interstitial = false;                // an interstitial object exists (loading or loaded)
    int retryAttempt = 0;                     // never reset
    bool preinter = false;
    std::function<void()> viewSuccessCallback;
    bool IsShowing = false;

    void Start() override { LoadInterstitial(); }
    void OnDestroy() override;
    void LoadInterstitial();
    // `cb` runs once: when the ad closes or fails to show, or at once when none is loaded.
    void ShowInter(std::function<void()> cb, bool preinter);

private:
    void OnOpening();
    void OnFailedToShow();
    void OnClosed();
};

}  // namespace sh
