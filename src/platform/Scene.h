#pragma once
// The loaded level: root objects, the per-frame lists of live components, and deferred destruction.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Prefab.h"

namespace sh {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engineRef(engine) {}
    ~Scene();
    Engine& engine() const { return engineRef; }

    // Creates an active, empty object under `parent` (or as a root).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a new tree from the template, names its root "<name>(Clone)" and attaches it under `parent`;
    // Awake and OnEnable run for the whole tree once it is built.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 worldPosition, Transform* parent = nullptr);

    // Deferred: the object reads as gone at once and is removed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Removes everything now (engine shutdown, tests).
    void Clear();

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return rootObjects; }
    // First component of type T on an active object, roots in order, depth first.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& r : rootObjects)
            if (r->alive())
                if (T* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : rootObjects)
            if (r->alive())
                for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // First active object with this name, depth first.
    GameObject* Find(std::string_view name) const;

    // Engine use: frame phases.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();
    void Register(Component* c);
    void Unregister(Component* c);
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    int RootIndex(const GameObject* object) const;
    void MoveRoot(const GameObject* object, int index);
    std::size_t LiveComponentCount() const;

private:
    template <class Fn>
    void ForEachLive(Fn fn);
    GameObject* Instantiate(const Prefab& prefab, std::optional<Vector3> worldPosition, Transform* parent);

    Engine& engineRef;
    std::vector<std::unique_ptr<GameObject>> rootObjects;
    std::vector<Component*> live;
    std::size_t liveHoles = 0;
    std::vector<Object*> pendingDestroy;
};

// Shorthands that find the scene through the object.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace sh
