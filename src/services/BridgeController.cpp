/*
 * Passes ad requests from game code on to the manager that serves them, and decides whether
 * entering a room calls for an interstitial. When a manager is missing, the interstitial calls
 * still run their callback, so the game moves on.
 */
#include "services/BridgeController.h"

#include "services/FirebaseManager.h"
#include "services/GAManager.h"
#include "services/GameConfig.h"
#include "services/MAXManager.h"

namespace sh {

FirebaseManager* BridgeController::firebaseManager() const {
    return FirebaseManager::Of(engine());
}

void BridgeController::Start() {
    if (FirebaseManager* fb = firebaseManager()) fb->Begin();
}

void BridgeController::ShowInterAds(std::function<void()> successCallback, bool preinter) {
    if (MAXManager* max = maxManager.get())
        max->ShowInterAds(std::move(successCallback), preinter);
    else if (successCallback)
        successCallback();
}

void BridgeController::ShowRewardedAds(std::function<void()> successCallback) {
    // Without a manager the callback is dropped, since running it would grant a reward for no ad.
    if (MAXManager* max = maxManager.get()) max->ShowRewardAds(std::move(successCallback));
}

void BridgeController::ShowBannerAds(bool value) {
    MAXManager* max = maxManager.get();
    if (!max) return;
    if (value)
        max->ShowBannerAds();
    else
        max->HideBannerAds();
}

void BridgeController::ShowBackfillInterAds(std::function<void()> callback) {
    if (GAManager* ga = _GAManager.get())
        ga->ShowInterAds(std::move(callback));
    else if (callback)
        callback();
}

// Only a step forward counts: from room 3 to 4 can be due, from 4 back to 3 cannot. GameConfig
// also learns whether the player has yet to die.
bool BridgeController::RoomEntryInterDue(const RoomEntry& e) const {
    // No room to come from (a run restored at start) is no room entry.
    return e.currentRoomId >= 0 && e.roomId != e.currentRoomId && !e.isTrapRoom &&
           e.roomId > e.currentRoomId && GameConfig(engine()).CanShowInter(e.roomId, e.deaths == 0) &&
           !e.noInterAdPlease && !e.hasTV;
}

void BridgeController::OnRoomEntered(const RoomEntry& entry) {
    // No callback, so nothing waits for the ad to end.
    if (RoomEntryInterDue(entry)) ShowInterAds(nullptr, true);
}

}  // namespace sh
