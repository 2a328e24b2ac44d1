#pragma once
// Base of the scene-wide managers (GameManager, GamePlay, SoundManager, BackgroundMusic, BridgeController).
// `instance` finds the first active component of type T in the scene and caches it; it never creates one.
// The cache lives in the engine (SingletonCache), so every engine instance has its own managers.
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace sh {

// The engine's cache of found managers, one per type. Added at start-up; without it `instance` searches
// the scene on every call. Managers are few and asked for every frame (a room's depth on each monster's
// move): a short list compared by the type's address, with no hashing of its name.
class SingletonCache : public EngineSystem {
public:
    Component* Get(const std::type_info& type) const {
        for (const auto& [t, c] : cached)
            if (t == &type) return c.get();
        return nullptr;
    }
    void Set(const std::type_info& type, Component* c) {
        for (auto& [t, held] : cached)
            if (t == &type) {
                held = c;
                return;
            }
        cached.emplace_back(&type, c);
    }

private:
    std::vector<std::pair<const std::type_info*, Ref<Component>>> cached;
};

template <class T>
class Singleton : public Component {
public:
    // The cached manager while its object lives (even if since deactivated); otherwise the first active one
    // in the scene, or null when there is none.
    static T* instance(Engine& engine) {
        SingletonCache* cache = engine.GetSystem<SingletonCache>();
        if (cache)
            if (Component* c = cache->Get(typeid(T))) return static_cast<T*>(c);
        T* found = engine.scene().FindObjectOfType<T>();
        if (cache && found) cache->Set(typeid(T), found);
        return found;
    }
};

}  // namespace sh
