#pragma once
// The one door to every ad: game code asks for an interstitial, a rewarded ad or the banner here and passes
// a callback that runs once the ad is over. Also the place where the room-entry interstitial rule lives.
#include <functional>

#include "core/Singleton.h"
#include "platform/Ref.h"

namespace sh {

class PreInterUI;
class MAXManager;
class GAManager;
class FirebaseManager;

// What the room-entry rule looks at when the player walks into a room.
struct RoomEntry {
    int roomId = 0;
    int currentRoomId = -1;  // the room the player comes from; -1 when none
    bool isTrapRoom = false;
    bool hasTV = false;
    bool noInterAdPlease = false;  // a chasing monster is about
    int deaths = 0;                // the wallet's death count, all runs
};

class BridgeController : public Singleton<BridgeController> {
public:
    // Level data: no ad is ever requested or shown (app-open ones neither); rewards are granted at once.
    bool ignoreAds = false;
    Ref<PreInterUI> preInterUI;
    Ref<MAXManager> maxManager;
    Ref<GAManager> _GAManager;
    FirebaseManager* firebaseManager() const;

    void Start() override;

    // `successCallback` runs exactly once afterwards: when the ad closes, when it fails to show, or at once
    // when none is shown.
    void ShowInterAds(std::function<void()> successCallback, bool preinter);
    // `successCallback` runs only when the reward is granted; with no ad loaded nothing happens.
    void ShowRewardedAds(std::function<void()> successCallback);
    void ShowBannerAds(bool value);
    void ShowBackfillInterAds(std::function<void()> callback);

    // Whether walking into `entry.roomId` asks for an interstitial (with the pre-ad notice, no callback).
    bool RoomEntryInterDue(const RoomEntry& entry) const;
    // Asks for it when due; the one call the player makes on entering a room.
    void OnRoomEntered(const RoomEntry& entry);
};

}  // namespace sh
