/*
 * Maps each named setting to its entry in kKeys and reads or writes it straight in the key-value
 * store, with no cached copy. A key with no stored value gives its default, so AOADelay returns 1
 * until something is stored.
 */
#include "services/GameConfig.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

namespace sh {

GameConfig::GameConfig(Engine& engine) : store(engine.prefs()) {}

int GameConfig::Get(const Key& key) const {
    return store.GetInt(key.name, key.defaultValue);
}
void GameConfig::Set(const Key& key, int value) {
    store.SetInt(key.name, value);
}

// The accessors pick their key by position, so reordering kKeys without changing these indexes
// would make settings swap values.
int GameConfig::FirstPlayLevelShowInters() const {
    return Get(kKeys[0]);
}
void GameConfig::SetFirstPlayLevelShowInters(int v) {
    Set(kKeys[0], v);
}
int GameConfig::LevelShowInters() const {
    return Get(kKeys[1]);
}
void GameConfig::SetLevelShowInters(int v) {
    Set(kKeys[1], v);
}
int GameConfig::IntersDelay() const {
    return Get(kKeys[2]);
}
void GameConfig::SetIntersDelay(int v) {
    Set(kKeys[2], v);
}
int GameConfig::AOADelay() const {
    return Get(kKeys[3]);
}
void GameConfig::SetAOADelay(int v) {
    Set(kKeys[3], v);
}
int GameConfig::ReviveableCount() const {
    return Get(kKeys[4]);
}
void GameConfig::SetReviveableCount(int v) {
    Set(kKeys[4], v);
}

}  // namespace sh
