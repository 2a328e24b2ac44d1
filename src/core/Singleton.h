#pragma once
// Base of the scene-wide managers (GameManager, GamePlay, SoundManager, BackgroundMusic, BridgeController).
// `instance` finds the first active component of type T in the scene and caches it; it never creates one.
// The cache lives in the engine (SingletonCache), so every engine instance has its own managers.
#include <typeindex>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace sh {

// The engine's cache of found managers, one per type. Added at start-up; without it `instance` searches
// the scene on every call.
class SingletonCache : public EngineSystem {
public:
    Component* Get(std::type_index type) const {
        auto it = cached.find(type);
        return it == cached.end() ? nullptr : it->second.get();
    }
    void Set(std::type_index type, Component* c) { cached[type] = c; }

private:
    std::unordered_map<std::type_index, Ref<Component>> cached;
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
