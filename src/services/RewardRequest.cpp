/*
 * Decides whether a rewarded ad can be asked for and passes the request on. RequestReward finds
 * the bridge and has RewardReady check it, then either hands over the callback or logs the failure
 * and returns false. RewardShowing follows the same path to the rewarded controller but reads only
 * its IsShowing flag.
 */
#include "services/RewardRequest.h"

#include "platform/Engine.h"
#include "services/AdProvider.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "services/MAXManager.h"
#include "services/MAX_RewardAds.h"

namespace sh {

namespace {
// With ignoreAds set, neither the controller nor the provider is consulted. Otherwise both must
// exist, and an ad already showing counts as not ready, so a second request fails instead of
// stacking.
bool RewardReady(Engine& engine, const BridgeController& bridge) {
    if (bridge.ignoreAds) return true;
    const MAXManager* max = bridge.maxManager.get();
    const MAX_RewardAds* ads = max ? max->RewardedAdsController() : nullptr;
    const AdProvider* provider = AdProvider::Of(engine);
    return ads && provider && !ads->IsShowing && provider->IsReady(ads->adUnitId);
}
}  // namespace

bool RewardShowing(Engine& engine) {
    const BridgeController* bridge = BridgeController::instance(engine);
    const MAXManager* max = bridge ? bridge->maxManager.get() : nullptr;
    const MAX_RewardAds* ads = max ? max->RewardedAdsController() : nullptr;
    return ads && ads->IsShowing;
}

bool RequestReward(Engine& engine, const std::string& placement, std::function<void()> granted) {
    BridgeController* bridge = BridgeController::instance(engine);
    if (!bridge || !RewardReady(engine, *bridge)) {
        if (FirebaseManager* fb = FirebaseManager::Of(engine))
            fb->LogEvent("ads_reward_fail", "placement", placement);
        return false;
    }
    bridge->ShowRewardedAds(std::move(granted));
    return true;
}

}  // namespace sh
