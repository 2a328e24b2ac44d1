/*
 * Owns the tree of root objects and drives its components through the frame phases. Components
 * enter the live list through Register, and the Run methods walk that list. Removal has two
 * stages: Destroy marks and queues, then FlushDestroys finishes and frees. Both Instantiate
 * overloads meet in one private builder that assembles the tree before attaching it.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"

namespace sh {

Scene::~Scene() {
    Clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        parent->gameObject().AttachChild(std::move(obj));
    } else {
        rootObjects.push_back(std::move(obj));
    }
    raw->RefreshHierarchyActive();
    return raw;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    return Instantiate(prefab, std::nullopt, parent);
}

GameObject* Scene::Instantiate(const Prefab& prefab, Vector3 worldPosition, Transform* parent) {
    return Instantiate(prefab, std::optional<Vector3>(worldPosition), parent);
}

GameObject* Scene::Instantiate(const Prefab& prefab, std::optional<Vector3> worldPosition,
                               Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, prefab.name + "(Clone)");
    GameObject* raw = obj.get();
    // The flag goes up before build adds anything. Attaching comes last, after activity and
    // position are settled, so waking code finds a complete tree.
    raw->inLimbo = true;
    rootObjects.push_back(std::move(obj));
    if (prefab.build) prefab.build(*raw);
    if (!prefab.activeAtStart) raw->SetActive(false);
    if (worldPosition) {
        // Placed before it wakes, so Awake and OnEnable see where it stands.
        Vector3 local = *worldPosition;
        // Only x and y go through the parent's inverse transform; z is a plain offset. World z 5
        // under a parent at z 2 gives local z 3.
        if (parent) {
            Vector2 xy = parent->InverseTransformPoint(worldPosition->xy());
            local = {xy.x, xy.y, worldPosition->z - parent->position().z};
        }
        raw->transform().SetLocalPosition(local);
    }
    // Attaching wakes the whole tree at once.
    raw->Reparent(parent ? &parent->gameObject() : nullptr);
    return raw;
}

// An object already going with its parent is still queued on its own: if it is moved out of that parent
// before the end of the frame, its own Destroy must still take it.
void Scene::Destroy(GameObject* object) {
    // The destroyRequested test keeps a second Destroy from queueing the same object twice.
    if (!object || object->destroyRequested) return;
    object->MarkDestroyed(true);
    pendingDestroy.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyRequested) return;
    component->DestroyNow(true);
    pendingDestroy.push_back(component);
}

namespace {
void FinishSubtree(GameObject& o) {
    // Components finish before children. Both loops go by index and ask for the size again, so a
    // list that grows during FinishDestroy leaves no stale iterator.
    for (std::size_t i = 0; i < o.components().size(); ++i) o.components()[i]->FinishDestroy();
    for (std::size_t i = 0; i < o.children().size(); ++i) FinishSubtree(*o.children()[i]);
}
}  // namespace

void Scene::FlushDestroys() {
    // Repeats until the queue stays empty, because finishing one batch may queue further objects.
    while (!pendingDestroy.empty()) {
        std::vector<std::weak_ptr<ObjectHandle>> batch;
        // Handles for the whole batch are taken before the first removal, since removing a parent
        // can free objects that come later in the batch.
        for (Object* o : pendingDestroy) batch.push_back(o->objectHandle());
        pendingDestroy.clear();
        for (auto& weak : batch) {
            auto h = weak.lock();
            if (!h || !h->object) continue;  // already removed with its parent
            if (auto* go = dynamic_cast<GameObject*>(h->object)) {
                FinishSubtree(*go);
                // FinishDestroy may itself have led to the object's removal, so the handle is
                // checked again before the raw pointer is used.
                if (!h->object) continue;
                auto owned = go->DetachSelf();
                owned.reset();
            } else if (auto* c = dynamic_cast<Component*>(h->object)) {
                c->FinishDestroy();
                if (!h->object) continue;
                c->gameObject().RemoveComponent(c);
            }
        }
    }
    // Compacts once holes pass 64 and fill more than half the list: 65 holes in 129 slots qualify,
    // 65 in 130 do not. Components keep their order and get their new slot numbers. This must not
    // run inside a ForEachLive pass, whose index and bound rely on fixed slots.
    if (liveHoles > 64 && liveHoles * 2 > live.size()) {
        std::size_t w = 0;
        for (Component* c : live)
            if (c) {
                c->sceneSlot = w;
                live[w++] = c;
            }
        live.resize(w);
        liveHoles = 0;
    }
}

void Scene::Clear() {
    // Drains what was queued earlier, so the loop below deals with the roots that remain.
    FlushDestroys();
    for (auto& r : rootObjects)
        if (r->alive()) Destroy(r.get());
    FlushDestroys();
    rootObjects.clear();
    live.clear();
    liveHoles = 0;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : rootObjects) {
        // An inactive root rules out its whole tree, since nothing below it can be active in the
        // hierarchy.
        if (!r->alive() || !r->activeInHierarchy()) continue;
        if (r->name == name) return r.get();
        if (Transform* t = r->transform().FindDeep(name))
            if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

void Scene::Register(Component* c) {
    c->sceneSlot = live.size();
    live.push_back(c);
}

// Leaves a null hole instead of erasing, so the other components' slots stay correct and a running
// pass is not shifted. Removing one of three leaves size 3 with 1 hole, a count of 2. SIZE_MAX
// then fails the bounds test, so a repeated call does not count the hole twice.
void Scene::Unregister(Component* c) {
    if (c->sceneSlot < live.size() && live[c->sceneSlot] == c) {
        live[c->sceneSlot] = nullptr;
        ++liveHoles;
    }
    c->sceneSlot = SIZE_MAX;
}

std::size_t Scene::LiveComponentCount() const {
    return live.size() - liveHoles;
}

template <class Fn>
void Scene::ForEachLive(Fn fn) {
    // Components that become live during the pass wait for the next one.
    const std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index on every step, because a Register call made by fn may reallocate the
        // vector.
        Component* c = live[i];
        if (c && c->isActiveAndEnabled()) fn(*c);
    }
}

void Scene::RunStarts() {
    ForEachLive([](Component& c) {
        if (!c.started) {
            // Set before the call, so Start is not entered a second time even if it fails.
            c.started = true;
            c.Guarded("Start", [&c] { c.Start(); });
        }
    });
}

void Scene::RunFixedUpdate() {
    ForEachLive([](Component& c) {
        if (c.started) c.Guarded("FixedUpdate", [&c] { c.FixedUpdate(); });
    });
}

void Scene::RunUpdate() {
    ForEachLive([](Component& c) {
        // Catches components that became live after RunStarts. Start may disable its own
        // component, hence the second check before Update.
        if (!c.started) {
            c.started = true;
            c.Guarded("Start", [&c] { c.Start(); });
            if (!c.isActiveAndEnabled()) return;
        }
        c.Guarded("Update", [&c] { c.Update(); });
    });
}

void Scene::RunLateUpdate() {
    ForEachLive([](Component& c) {
        if (c.started) c.Guarded("LateUpdate", [&c] { c.LateUpdate(); });
    });
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
    rootObjects.push_back(std::move(object));
}

// Hands ownership to the caller and keeps the order of the remaining roots; returns null if the
// object is not a root.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it = std::find_if(rootObjects.begin(), rootObjects.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == rootObjects.end()) return nullptr;
    auto owned = std::move(*it);
    rootObjects.erase(it);
    return owned;
}

int Scene::RootIndex(const GameObject* object) const {
    for (std::size_t i = 0; i < rootObjects.size(); ++i)
        if (rootObjects[i].get() == object) return static_cast<int>(i);
    return -1;
}

void Scene::MoveRoot(const GameObject* object, int index) {
    int from = RootIndex(object);
    if (from < 0) return;
    // The index is the final position, counted after removal. With roots A, B, C, D, moving A to 2
    // gives B, C, A, D; an index of 9 is clamped to 3, the end of the shortened list.
    index = std::clamp(index, 0, static_cast<int>(rootObjects.size()) - 1);
    auto owned = std::move(rootObjects[from]);
    rootObjects.erase(rootObjects.begin() + from);
    rootObjects.insert(rootObjects.begin() + index, std::move(owned));
}

void Destroy(GameObject* object) {
    if (object) object->scene().Destroy(object);
}
void Destroy(Component* component) {
    if (component) component->gameObject().scene().Destroy(component);
}

}  // namespace sh
