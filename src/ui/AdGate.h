#pragma once
// The ads the screens ask for (a rewarded ad before a revive, an interstitial before a new run, the banner
// under the death screen). The game's ad bridge installs its own gate as an engine system; without one the
// house gate below grants every request at once, so the screens work with no ad service at all.
#include <functional>

#include "platform/Engine.h"

namespace sh {

class AdGate : public EngineSystem {
public:
    // `onReward` runs only when the reward is earned; a request with no ad ready does nothing.
    virtual void ShowRewarded(std::function<void()> onReward) {
        if (onReward) onReward();
    }
    // `onDone` runs once the ad has closed, failed, or was not shown at all. `preNotice`: a short "ad
    // coming" notice holds the game first.
    virtual void ShowInterstitial(std::function<void()> onDone, bool /*preNotice*/) {
        if (onDone) onDone();
    }
    virtual void ShowBanner(bool /*show*/) {}

    // The installed gate, or `fallback`.
    static AdGate& Of(Engine& engine, AdGate& fallback) {
        AdGate* g = engine.GetSystem<AdGate>();
        return g ? *g : fallback;
    }
};

}  // namespace sh
