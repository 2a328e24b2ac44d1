#pragma once
// A node of the scene: name, layer, active flag, transform, ordered children and components.
// A game object owns its children and its components; the scene owns the roots.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace sh {

class Scene;
class Engine;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag;

    Transform& transform() { return transformValue; }
    const Transform& transform() const { return transformValue; }
    Scene& scene() const { return *sceneRef; }
    Engine& engine() const;

    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    void SetActive(bool value);

    GameObject* parent() const { return parentObject; }
    // Names from the root down, "Room/Door/Lock", for log lines.
    std::string Path() const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return childObjects; }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // Adds a component. If the object is active, the component's Awake and OnEnable run before this returns.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AddComponentPtr(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : componentList)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : componentList)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchyFlag) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : childObjects)
            if (child->alive())
                if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parent, its parent's parent and so on.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Engine use.
    void AddComponentPtr(std::unique_ptr<Component> c);
    void Reparent(GameObject* newParent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // `requested`: Destroy was called on this object itself; otherwise it goes with a parent.
    void MarkDestroyed(bool requested);
    bool destroyRequested = false;
    bool inLimbo = false;  // built by Instantiate and not yet attached to the scene
    std::unique_ptr<GameObject> DetachSelf();
    void AttachChild(std::unique_ptr<GameObject> child);
    void RemoveComponent(Component* c);
    void RefreshHierarchyActive();

private:
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchyFlag) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : childObjects)
            if (child->alive()) child->CollectInChildren(out, includeInactive);
    }
    void CollectSubtree(std::vector<GameObject*>& out);
    void Revive();

    Scene* sceneRef;
    Transform transformValue;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> childObjects;
    std::vector<std::unique_ptr<Component>> componentList;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = false;
};

}  // namespace sh
