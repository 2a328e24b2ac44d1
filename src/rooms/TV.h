#pragma once
// A television showing static. Watching a rewarded ad through it pays out ten coins of 25 that fly from the
// screen to the player; afterwards it shows static again and can be used again.
#include <memory>

#include "core/FurniteStatus.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "rooms/Furniture.h"

namespace sh {

class AudioSource;
class SkeletonAnimation;

class TV : public Furniture {
public:
    static constexpr int kRewardCoins = 10;
    static constexpr int kCoinValue = 25;

    // Level data.
    Ref<SkeletonAnimation> skeleton;  // the screen: "idle" static, "action" the payout

    // Run time.
    Ref<AudioSource> audioSource;  // the static noise while it plays
    std::shared_ptr<FurniteStatus> thisStatus;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    void Notifi(bool value) override;
    void Interact() override;
    void Disable() override;

    void OnEnable() override;
    void Update() override;

private:
    void rewardSuccess();
    void OnRewardShown();
    Task giveCoin();
    void PlayStatic();
    void StopStatic();
    bool StaticPlaying() const;
    Vector3 ScreenPosition() const;
};

}  // namespace sh
