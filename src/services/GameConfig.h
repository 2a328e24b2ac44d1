#pragma once
// The five remotely tunable values that drive the ad policy and the revive allowance. Every read goes to the
// key-value store, so a fetched value applies as soon as it is stored and stays for the next (offline) start.
#include <array>

namespace sh {

class Engine;
class KeyValueStore;

class GameConfig {
public:
    static constexpr const char* firstPlayevelShowInterKey = "firstplay_level_show_inter";
    static constexpr const char* levelShowInterKey = "level_show_inter";
    static constexpr const char* interDelayKey = "inters_delay";
    static constexpr const char* aoaDelayKey = "app_open_ad_delay";
    static constexpr const char* reviveAmountKey = "reviveable_count";

    struct Key {
        const char* name;
        int defaultValue;
    };
    // In the order the remote values are given defaults and read back.
    static constexpr std::array<Key, 5> kKeys{{{firstPlayevelShowInterKey, 6},
                                               {levelShowInterKey, 7},
                                               {interDelayKey, 39},
                                               {aoaDelayKey, 1},
                                               {reviveAmountKey, 1}}};

    explicit GameConfig(KeyValueStore& store) : store(store) {}
    explicit GameConfig(Engine& engine);

    // Lowest room id at which room-entry interstitials start for a player who never died.
    int FirstPlayLevelShowInters() const;
    void SetFirstPlayLevelShowInters(int v);
    // The same once the player has died at least once.
    int LevelShowInters() const;
    void SetLevelShowInters(int v);
    // Seconds of game time between the end of one full-screen ad and the next interstitial.
    int IntersDelay() const;
    void SetIntersDelay(int v);
    // App-open ads only once the application has been opened more than this many times.
    int AOADelay() const;
    void SetAOADelay(int v);
    // Revives allowed per run on the death screen.
    int ReviveableCount() const;
    void SetReviveableCount(int v);

    int Get(const Key& key) const;
    void Set(const Key& key, int value);

    bool CanShowInter(int level, bool isFirstPlay) const {
        return level >= (isFirstPlay ? FirstPlayLevelShowInters() : LevelShowInters());
    }

private:
    KeyValueStore& store;
};

}  // namespace sh
