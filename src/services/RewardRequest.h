#pragma once
// A rewarded ad asked for by a button of the HUD or a panel. The button names its placement so that the
// analytics can tell which offer failed; the player gets an answer either way.
#include <functional>
#include <string>

namespace sh {

class Engine;

// Asks the bridge for a rewarded ad; `granted` runs only when the reward is earned. Returns false, and
// logs "ads_reward_fail" with the placement, when no ad can be shown now (none loaded, no bridge): the
// caller shows its "nothing to give" response then. With ads switched off the reward is granted at once.
bool RequestReward(Engine& engine, const std::string& placement, std::function<void()> granted);
// A rewarded ad is on the screen now.
bool RewardShowing(Engine& engine);

}  // namespace sh
