#pragma once
// Install-attribution events for ads and the level reached. Local here: each event is one JSON line in
// attribution.jsonl in the data folder ({"event": name, "values": {...}, "time": seconds since start-up}).
#include <map>
#include <string>

#include "platform/Engine.h"

namespace sh {

struct VeltEvents {
    static constexpr const char* AF_INTER_CLICKED = "af_inters_logicgame";
    static constexpr const char* AF_INTERS_LOADED = "af_inters_successfullyloaded";
    static constexpr const char* AF_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr const char* AF_REWARD_CLICKED = "af_rewarded_logicgame";
    static constexpr const char* AF_REWARD_LOADED = "af_rewarded_successfullyloaded";
    static constexpr const char* AF_REWARD_DISPLAYED = "af_rewarded_displayed";
    static constexpr const char* AF_LEVEL_ACHIEVED = "af_level_achieved";
};

class AppsflyerManager : public EngineSystem {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    explicit AppsflyerManager(Engine& engine);
    static AppsflyerManager* Of(Engine& engine) { return engine.GetSystem<AppsflyerManager>(); }

    void SendClickInter() { SendFlag(VeltEvents::AF_INTER_CLICKED); }
    void SendInterReady() { SendFlag(VeltEvents::AF_INTERS_LOADED); }
    void SendInterDisplayed() { SendFlag(VeltEvents::AF_INTER_DISPLAYED); }
    void SendClickRewarded() { SendFlag(VeltEvents::AF_REWARD_CLICKED); }
    void SendRewardedReady() { SendFlag(VeltEvents::AF_REWARD_LOADED); }
    void SendRewardedDisplayed() { SendFlag(VeltEvents::AF_REWARD_DISPLAYED); }
    void SendLevelAchieved(int level);
    const std::string& path() const { return filePath; }

    // The one dictionary every event is built in.
    std::map<std::string, std::string> eventsSend;

private:
    void SendFlag(const char* name);
    void Send(const std::string& name);

    Engine& engine;
    const std::string filePath;
    std::string lineBuffer;
};

// One-line senders for game code that may run without the services (tests of other folders).
void SendLevelAchieved(Engine& engine, int level);

}  // namespace sh
