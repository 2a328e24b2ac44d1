/*
 * Maintains the tree of scene objects and works out which of them are active. SetActive and
 * Reparent both finish in RefreshHierarchyActive, which recomputes the derived flag over a subtree
 * and then notifies the components of the objects that changed. Destruction marks a subtree dead
 * but leaves its nodes in the tree, so Reparent can still move one out and revive it. Roots have
 * no parent pointer, so operations on them go through the scene.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sh {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), sceneRef(&scene), transformValue(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    childObjects.clear();
    componentList.clear();
}

Engine& GameObject::engine() const {
    return sceneRef->engine();
}

void GameObject::SetActive(bool value) {
    // Under an inactive parent only the object's own flag changes here; the refresh then finds no
    // difference and notifies nobody.
    if (activeSelfFlag == value) return;
    activeSelfFlag = value;
    RefreshHierarchyActive();
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    // Parents are listed before their children, and RefreshHierarchyActive relies on that order.
    out.push_back(this);
    for (auto& c : childObjects) c->CollectSubtree(out);
}

void GameObject::RefreshHierarchyActive() {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    std::vector<GameObject*> changed;
    for (GameObject* o : subtree) {
        // The parent's flag is already up to date because the list is parent first. With A over B
        // over C, switching A off turns B off, and C then reads B's new value. A root counts as
        // having an active parent unless it is in limbo.
        bool parentActive = o->parentObject ? o->parentObject->activeInHierarchyFlag : !o->inLimbo;
        bool want = o->alive() && o->activeSelfFlag && parentActive;
        if (want != o->activeInHierarchyFlag) {
            o->activeInHierarchyFlag = want;
            changed.push_back(o);
        }
    }
    // Callbacks run after every flag is set, so an Awake sees its children's final state.
    for (GameObject* o : changed) {
        // Indexing and rereading the size keep this loop valid when a callback adds a component to
        // the same object and the vector reallocates.
        for (std::size_t i = 0; i < o->componentList.size(); ++i) {
            Component* c = o->componentList[i].get();
            if (c->alive()) c->RefreshLiveState();
        }
    }
}

void GameObject::AddComponentPtr(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->AttachTo(*this);
    componentList.push_back(std::move(c));
    if (activeInHierarchyFlag) raw->RefreshLiveState();
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(componentList.begin(), componentList.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != componentList.end()) componentList.erase(it);
}

std::unique_ptr<GameObject> GameObject::DetachSelf() {
    if (parentObject) {
        auto& sib = parentObject->childObjects;
        auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
        // Ownership leaves the slot before the erase, which would otherwise delete this object.
        std::unique_ptr<GameObject> self = std::move(*it);
        sib.erase(it);
        parentObject = nullptr;
        return self;
    }
    return sceneRef->TakeRoot(this);
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child) {
    child->parentObject = this;
    childObjects.push_back(std::move(child));
}

void GameObject::Reparent(GameObject* newParent) {
    if (newParent == parentObject && !inLimbo) return;
    // The walk starts at the new parent itself, so attaching an object to itself is refused too.
    for (GameObject* p = newParent; p; p = p->parentObject)
        if (p == this) return;  // would make a cycle
    std::unique_ptr<GameObject> self = inLimbo ? nullptr : DetachSelf();
    if (inLimbo) {
        self = sceneRef->TakeRoot(this);
        inLimbo = false;
    }
    if (newParent)
        newParent->AttachChild(std::move(self));
    else
        sceneRef->AddRoot(std::move(self));
    // Taken out of a parent that is being destroyed (a monster following the player out of a room that
    // goes): it stays, unless it was destroyed itself. The parent's removal no longer reaches it.
    if (!newParent || newParent->alive()) Revive();
    // This must follow Revive, since a dead object is never counted as active.
    RefreshHierarchyActive();
}

int GameObject::SiblingIndex() const {
    if (!parentObject) return sceneRef->RootIndex(this);
    const auto& sib = parentObject->childObjects;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parentObject) {
        sceneRef->MoveRoot(this, index);
        return;
    }
    auto& sib = parentObject->childObjects;
    int from = SiblingIndex();
    // The index is the final position, after removal: in A B C D, moving A to 2 leaves B C D, then
    // gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::MarkDestroyed(bool requested) {
    // Recorded even when the object is already dead, so a direct request made after a parent's
    // destruction still blocks Revive.
    destroyRequested = destroyRequested || requested;
    if (!alive()) return;
    MarkDead();
    for (auto& c : componentList) c->DestroyNow(false);
    for (auto& child : childObjects) child->MarkDestroyed(false);
    activeInHierarchyFlag = false;
}

void GameObject::Revive() {
    // A node destroyed by its own request stays dead, and the walk does not go below it.
    if (destroyRequested || alive()) return;
    MarkAlive();
    for (auto& c : componentList) c->Revive();
    for (auto& child : childObjects) child->Revive();
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parentObject; p; p = p->parentObject) path = p->name + "/" + path;
    return path;
}

}  // namespace sh
